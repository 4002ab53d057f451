/*
 * Turns an image attribute string into an ImageDesc. A value without '=' is the file name as it
 * stands. Otherwise it scans quoted key='value' pairs left to right, stores the known keys and
 * skips the others. Finally it clamps cells and cell to a drawable range.
 */
#include "ui/ImageDesc.h"

namespace ui {

ImageDesc ParseImageDesc(std::string_view value) {
    ImageDesc desc;
    // With no '=' at all, the whole value, spaces included, becomes the file, e.g. "btn.png".
    if (value.find('=') == std::string_view::npos) {
        desc.file = std::string(value);
        return desc;
    }
    size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        size_t eq = value.find('=', i);
        // Trailing text without '=' ends the scan, and the pairs read so far are kept.
        if (eq == std::string_view::npos)
            break;
        std::string_view key = value.substr(i, eq - i);
        // Spaces before '=' are trimmed, so "file ='a.png'" still matches the file key.
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        size_t q = eq + 1;
        // An unquoted value, or one missing its closing quote, discards everything parsed and
        // returns an empty description.
        if (q >= value.size() || (value[q] != '\'' && value[q] != '"'))
            return {};
        // Either quote works, and the value runs to the next quote of the same kind, so a
        // double-quoted value may hold an apostrophe.
        char quote = value[q];
        size_t close = value.find(quote, q + 1);
        if (close == std::string_view::npos)
            return {};
        std::string_view v = value.substr(q + 1, close - q - 1);
        if (key == "file" || key == "res")
            desc.file = std::string(v);
        else if (key == "source")
            desc.source = ParseRect(v);
        else if (key == "corner")
            desc.corner = ParseRect(v);
        else if (key == "dest")
            desc.dest = ParseRect(v);
        else if (key == "fade")
            desc.fade = ParseInt(v, 255);
        else if (key == "cells")
            desc.cells = ParseInt(v, 1);
        else if (key == "cell")
            desc.cell = ParseInt(v, 0);
        i = close + 1;
    }
    if (desc.cells < 1)
        desc.cells = 1;
    // A cell outside 0..cells-1 falls back to 0; cells='3' with cell='5' draws cell 0.
    if (desc.cell < 0 || desc.cell >= desc.cells)
        desc.cell = 0;
    return desc;
}

}  // namespace ui
