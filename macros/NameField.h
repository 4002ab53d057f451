#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Macro names cross files and the mouse libraries as UTF-16 with the two bytes of every
// unit swapped (big-endian), zero padded to a fixed field.

// Writes `name` (UTF-8) into a field of `fieldBytes` bytes. A name longer than the field is
// cut to it, never in the middle of a character.
std::vector<uint8_t> encodeNameField(const std::string& name, size_t fieldBytes);

// Reads a name field back, up to its first zero unit. Broken UTF-16 becomes U+FFFD.
std::string decodeNameField(std::span<const uint8_t> field);

// Conversions between the program's UTF-8 and UTF-16.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(std::u16string_view text);
