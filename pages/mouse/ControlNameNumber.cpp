/*
 * Pulls a decimal number out of a control name. The name must start with the lowered prefix and
 * end with the lowered `suffix` + "_" + `code`. For example, "result_dpi3_check_m72" with prefix
 * "result_dpi", suffix "_check" and code "M72" gives 3. The name itself is not lowered.
 */
#include "pages/mouse/ControlNameNumber.h"

#include <charconv>

#include "ui/PaintManager.h"

int numberInControlName(const std::string& name, std::string_view prefix, std::string_view suffix,
                        std::string_view code, int lo, int hi) {
    const std::string fullSuffix = ui::ToLower(std::string(suffix) + "_" + std::string(code));
    const std::string lowPrefix = ui::ToLower(prefix);
    // Requiring the name to be longer than prefix and suffix together rules out an empty number.
    if (name.size() <= lowPrefix.size() + fullSuffix.size() || !name.starts_with(lowPrefix) ||
        !name.ends_with(fullSuffix))
        return 0;
    const char* first = name.data() + lowPrefix.size();
    const char* last = name.data() + name.size() - fullSuffix.size();
    int n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
    // from_chars must consume the whole middle, so a middle such as "3x" gives 0.
    return ec == std::errc() && ptr == last && n >= lo && n <= hi ? n : 0;
}
