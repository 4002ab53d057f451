#pragma once
// The texts that tell the user a file the program keeps could not be written: which file and
// why, in the current language.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace ui {

// `format` with each "%s" replaced by the next of `values` (a "%s" without a value stays;
// values without a "%s" follow the text, each after ": ").
std::string fillText(std::string_view format, std::initializer_list<std::string_view> values);

// "<file> could not be saved: <reason>. Your changes are kept and saved again with your next
// change." (text *790): a file the program rewrites after every change.
std::string saveFailureText(const std::filesystem::path& file, const std::error_code& error);

// "<file> could not be written: <reason>." (text *791): a file the user asked for once (an
// export).
std::string writeFailureText(const std::filesystem::path& file, const std::error_code& error);

}  // namespace ui
