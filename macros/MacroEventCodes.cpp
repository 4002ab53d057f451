/*
 * Produces and classifies macro event codes for one family, switching between the mouse-family
 * codes and the keyboard's with a single flag set from the family's encoding. Writers build events
 * through key, modifier, button and delay, and readers such as the preview test types through the
 * is... methods, so both sides work from the same code set.
 */
#include "macros/MacroEventCodes.h"

#include "macros/MacroFamily.h"

namespace {

namespace k = keyboard_macro_event;
namespace m = macro_event;

}  // namespace

MacroEventCodes MacroEventCodes::of(Family family) {
    // Only encoding C, the keyboard, uses the keyboard codes; the A and B families share the mouse
    // codes.
    return MacroEventCodes(macroFamilyTraits(family).encoding == MacroEncoding::C);
}

MacroEvent MacroEventCodes::key(bool press, int keyCode) const {
    if (m_keyboard)
        return {press ? k::kKeyPress : k::kKeyRelease, keyCode};
    return {press ? m::kKeyPress : m::kKeyRelease, keyCode};
}

MacroEvent MacroEventCodes::modifier(bool press, int bit) const {
    if (!m_keyboard)
        return {press ? m::kModifierPress : m::kModifierRelease, bit};
    // Left-hand modifier keys are 0x80 | bit, right-hand ones 0x90 | (bit >> 4).
    const int code = bit & 0x0F ? 0x80 | (bit & 0x0F) : 0x90 | ((bit >> 4) & 0x0F);
    // The modifier then travels as an ordinary key event: left Shift (bit 2) becomes key 0x82 and
    // right Shift (bit 32) becomes 0x92.
    return key(press, code);
}

MacroEvent MacroEventCodes::button(bool press, int bit) const {
    if (m_keyboard)
        return {press ? k::kButtonPress : k::kButtonRelease, bit};
    // The mouse families name XBUTTON1 by bit 8 and XBUTTON2 by bit 16 in their codes.
    const int codeBit = bit == 16 ? 8 : bit == 8 ? 16 : bit;
    return {press ? 0xA0 | codeBit : 0x20 | codeBit, bit};
}

MacroEvent MacroEventCodes::delay(int ms) const {
    return {m_keyboard ? k::kDelay : m::kDelay, ms};
}

bool MacroEventCodes::isDelay(int type) const {
    return type == (m_keyboard ? k::kDelay : m::kDelay);
}

bool MacroEventCodes::isKey(int type) const {
    if (m_keyboard)
        return type == k::kKeyPress || type == k::kKeyRelease;
    return type == m::kKeyPress || type == m::kKeyRelease;
}

bool MacroEventCodes::isButton(int type) const {
    if (m_keyboard)
        return type == k::kButtonPress || type == k::kButtonRelease;
    // A mouse button code has bit 5 set, bit 6 clear and a nonzero button bit; bit 7 only
    // separates a press from a release.
    return (type & 0x60) == 0x20 && (type & 0x1F) != 0;
}
