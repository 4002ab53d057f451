#pragma once
// The K30's multimedia and web functions, key codes 0xA0 .. 0xB7, and the texts the keyboard
// page and its key dialog show for them.

#include <cstdint>
#include <string>

inline constexpr uint8_t kKeyboardMultimediaFirst = 0xA0;
inline constexpr uint8_t kKeyboardMultimediaLast = 0xB7;

// The function's text, or empty when `code` is not one of them.
std::string keyboardMultimediaText(uint8_t code);
