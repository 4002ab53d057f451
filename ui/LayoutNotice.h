#pragma once
#include <string>
#include <string_view>

namespace ui {

class CContainerUI;
class CLabelUI;

// What a page shows in place of a layout it could not build: an empty area would look like a
// device that shows nothing, so the notice says why (the text of `textId`, by reference so it
// follows a later change of language) and names the file and the fault for whoever repairs
// it. What was built stays, hidden, so nothing bound to it is left dangling.
CLabelUI* ShowLayoutNotice(CContainerUI& page, const std::string& name, std::string_view textId,
                           const std::string& error);

}  // namespace ui
