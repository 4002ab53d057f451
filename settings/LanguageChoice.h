#pragma once
// The language the program starts in: the one the user chose last; on the first start the
// Windows display language when a file exists for it; otherwise English.

#include <functional>
#include <string>
#include <string_view>

inline constexpr const char* kFallbackLanguageFile = "English.xml";

// The language file for a display-language tag ("de-DE", "zh-Hant-TW"); empty when no file
// speaks it.
std::string languageFileForTag(std::string_view tag);

// `exists` tells whether a language file is installed.
std::string chooseStartLanguage(const std::string& saved, std::string_view displayTag,
                                const std::function<bool(const std::string&)>& exists);
