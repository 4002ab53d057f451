/*
 * Splits a line into text, gap and icon runs. At each '{' or '<', ParseTag reads the
 * space-separated words up to the matching closer. A tag that fails leaves only its opening
 * character as text, and scanning goes on from the next character, so the rest of the tag stays
 * visible. StripMarkup keeps only the text runs.
 */
#include "ui/TextMarkup.h"

#include "ui/Geometry.h"

namespace ui {
namespace {

// Only spaces separate words, and repeated spaces give no empty words: "x  12" yields "x" and
// "12". An icon's file name therefore cannot contain spaces.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool IsNumber(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    // Only digits count, so a sign is rejected. Six digits at most keeps ParseInt well inside int.
    return s.size() < 7;
}

// Reads the tag body between the brackets; returns false when it is not a markup form.
bool ParseTag(std::string_view body, MarkupRun& run) {
    auto words = Words(body);
    if (words.size() == 2 && words[0] == "x" && IsNumber(words[1])) {
        run.kind = MarkupRun::Kind::Gap;
        run.gap = ParseInt(words[1]);
        return true;
    }
    if (words.size() == 4 && words[0] == "i" && IsNumber(words[2]) && IsNumber(words[3])) {
        run.kind = MarkupRun::Kind::Icon;
        run.text = std::string(words[1]);
        // Cells are at least 1, and the cell is capped to the last one: "{i a.png 4 9}" gives
        // cells 4 and cell 3.
        run.cells = std::max(1, ParseInt(words[2]));
        run.cell = ParseInt(words[3]);
        if (run.cell >= run.cells)
            run.cell = run.cells - 1;
        return true;
    }
    return false;
}

}  // namespace

std::vector<MarkupRun> ParseMarkup(std::string_view text) {
    std::vector<MarkupRun> runs;
    std::string pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        // The moved-from string is cleared so that the next text run starts empty.
        runs.push_back({MarkupRun::Kind::Text, std::move(pending)});
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '{' || c == '<') {
            char close = c == '{' ? '}' : '>';
            // The first closer after the opener ends the tag, so tags cannot nest.
            size_t end = text.find(close, i + 1);
            MarkupRun run;
            // "<x N>" is the only angle-bracket form; braces also carry images.
            if (end != std::string_view::npos && ParseTag(text.substr(i + 1, end - i - 1), run) &&
                (c == '{' || run.kind == MarkupRun::Kind::Gap)) {
                flush();
                runs.push_back(std::move(run));
                i = end + 1;
                continue;
            }
        }
        pending += c;
        ++i;
    }
    flush();
    return runs;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    for (const MarkupRun& run : ParseMarkup(text))
        if (run.kind == MarkupRun::Kind::Text)
            out += run.text;
    return out;
}

}  // namespace ui
