#pragma once
// Names compared the way Windows compares file names: without regard to case, one character
// at a time, by simple upper-case mapping (no "ß" = "SS", no locale rules). Covered: ASCII,
// Latin-1, Latin Extended-A, the Vietnamese and other letters of Latin Extended Additional,
// Greek (with its accented letters and final sigma), Cyrillic, Armenian and the full-width
// Latin letters. Characters outside those keep their case; bytes that are not UTF-8 compare
// as they are. Used for group file names and for macro names (the device matches those
// without regard to case too).

#include <string>
#include <string_view>

namespace platform {

// The upper-case form of a single code point as Windows maps it for file names.
char32_t fileNameUpper(char32_t c);

// `name` (UTF-8) with every letter in its upper-case form: two names are one file name on
// Windows when their keys are equal.
std::string fileNameKey(std::string_view name);

bool sameFileName(std::string_view a, std::string_view b);

}  // namespace platform
