#pragma once
// The number inside a control name such as "result_DPI3_check_M72", shared by the mouse pages.
#include <string>
#include <string_view>

// The number between `prefix` and `suffix` + "_" + `code` in the lower-case `name`, when it lies
// in [lo, hi]; 0 otherwise.
int numberInControlName(const std::string& name, std::string_view prefix, std::string_view suffix,
                        std::string_view code, int lo, int hi);
