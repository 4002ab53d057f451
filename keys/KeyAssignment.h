#pragma once
#include <cstdint>

// What one mouse button does. The M41, M43 and M72 families send the four bytes kind, p1,
// p2, p3; the M20 series sends kind, p1, p2 (p3 stays 0). `position` is the button's
// 0-based place in its list and is never sent as part of the bytes.
struct KeyAssignment {
    uint8_t kind = 0;
    uint8_t p1 = 0;
    uint8_t p2 = 0;
    uint8_t p3 = 0;
    uint32_t position = 0;
};

// List values: the user data of a choice in the key assignment dialog's lists.
// Four-byte form: kind << 24 | p1 << 16 | p2 << 8 | p3.
constexpr uint32_t listValueOf4(const KeyAssignment& a) {
    return uint32_t{a.kind} << 24 | uint32_t{a.p1} << 16 | uint32_t{a.p2} << 8 | a.p3;
}
// Three-byte form: kind << 16 | p1 << 8 | p2.
constexpr uint32_t listValueOf3(const KeyAssignment& a) {
    return uint32_t{a.kind} << 16 | uint32_t{a.p1} << 8 | a.p2;
}

// These change the bytes of `a` and keep its position.
constexpr void assignFromListValue4(KeyAssignment& a, uint32_t v) {
    a.kind = static_cast<uint8_t>(v >> 24);
    a.p1 = static_cast<uint8_t>(v >> 16);
    a.p2 = static_cast<uint8_t>(v >> 8);
    a.p3 = static_cast<uint8_t>(v);
}
constexpr void assignFromListValue3(KeyAssignment& a, uint32_t v) {
    a.kind = static_cast<uint8_t>(v >> 16);
    a.p1 = static_cast<uint8_t>(v >> 8);
    a.p2 = static_cast<uint8_t>(v);
    a.p3 = 0;
}
// The standard mouse functions list carries a 16-bit value v: kind 1, p1 = v >> 8, p2 = v & 0xFF.
constexpr void assignMouseFunction(KeyAssignment& a, uint16_t v) {
    a.kind = 1;
    a.p1 = static_cast<uint8_t>(v >> 8);
    a.p2 = static_cast<uint8_t>(v);
    a.p3 = 0;
}
// The M20 multimedia and web lists carry a consumer usage: kind 3, usage big-endian in p1, p2.
constexpr void assignConsumerUsage(KeyAssignment& a, uint16_t usage) {
    a.kind = 3;
    a.p1 = static_cast<uint8_t>(usage >> 8);
    a.p2 = static_cast<uint8_t>(usage);
    a.p3 = 0;
}
