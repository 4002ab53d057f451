#!/usr/bin/env bash
# Checks that every file the generators in tools/make_*.py write under res/ is what they write
# today: runs each generator in a scratch copy of tools/ and res/ (the checked-in tree is left
# alone), then fails, naming the files, on any difference from what is checked in, and on any
# file a generator writes that is not checked in. A hand edit of a generated file fails here;
# change the generator instead and run it (see the file's header comment).
#   bash tools/check-generated.sh
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT

cd "$ROOT" || exit 1
mkdir -p "$SCRATCH/tools"
cp tools/*.py "$SCRATCH/tools/"
# The checked-in res/ (not the work tree's untracked files), as the generators' starting point.
git ls-files -z res | tar --null -cf - -T - | tar -xf - -C "$SCRATCH" || exit 1

failed=0
generators=(tools/make_*.py)
for generator in "${generators[@]}"; do
    if ! (cd "$SCRATCH" && python3 "$generator" >"$SCRATCH/out.log" 2>&1); then
        echo "$generator FAILED:"
        sed 's/^/    /' "$SCRATCH/out.log"
        failed=1
    fi
done

# Files whose bytes differ from the checked-in ones, and files the generators wrote that are
# not checked in.
declare -A tracked=()
while IFS= read -r -d '' rel; do
    tracked["$rel"]=1
done < <(git ls-files -z res)
stale=()
while IFS= read -r -d '' file; do
    rel="${file#"$SCRATCH"/}"
    if [[ -z "${tracked[$rel]:-}" ]]; then
        stale+=("$rel (written by a generator, not checked in)")
    elif ! cmp -s "$file" "$ROOT/$rel"; then
        stale+=("$rel")
    fi
done < <(find "$SCRATCH/res" -type f -print0)

if ((${#stale[@]})); then
    echo "Generated files that differ from what tools/make_*.py write now:"
    printf '    %s\n' "${stale[@]}"
    echo "Edit the generator (not the file), run it, and check in both."
    failed=1
fi
if ((failed)); then
    exit 1
fi
echo "${#generators[@]} generators checked: every generated file under res/ is up to date"
