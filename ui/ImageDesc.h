#pragma once
#include <string>
#include <string_view>

#include "ui/Geometry.h"

namespace ui {

// How to draw one skin image: either a plain file name ("btn.png") or a list of
// key='value' pairs: file, source (the part of the file to use), corner (the nine-grid
// edges that do not stretch), dest (where inside the control), fade (0-255), and
// cells/cell (the file split side by side into equal cells, one of which is drawn).
struct ImageDesc {
    std::string file;
    Rect source;  // empty: the whole file (or the chosen cell)
    Rect corner;
    Rect dest;  // empty: the whole control
    int fade = 255;
    int cells = 1;
    int cell = 0;
    int frame = 0;  // of an animated image

    bool IsEmpty() const { return file.empty(); }
};

// Parses an image attribute value; unknown keys are ignored, a malformed value gives an
// empty description (which draws nothing).
ImageDesc ParseImageDesc(std::string_view value);

}  // namespace ui
