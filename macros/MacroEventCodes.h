#pragma once
// The event codes a macro screen writes and recognises, by encoding. The mouse families keep
// modifiers as bits with codes of their own; the keyboard (encoding C) keeps every key, the
// modifier keys too, by its key code, and has its own button, pointer and delay codes.

#include "device/Family.h"
#include "macros/MacroRecord.h"

class MacroEventCodes {
public:
    static MacroEventCodes of(Family family);

    bool keyboard() const { return m_keyboard; }
    MacroEvent key(bool press, int keyCode) const;
    // `bit` as the mouse families count modifiers (1 Ctrl, 2 Shift, 4 Alt, 8 Win; right-hand
    // keys 16 .. 128); the keyboard stores the modifier key's own key code.
    MacroEvent modifier(bool press, int bit) const;
    // `bit`: 1 left, 2 right, 4 middle, 16 XBUTTON1, 8 XBUTTON2 (the value both keep).
    MacroEvent button(bool press, int bit) const;
    MacroEvent delay(int ms) const;

    bool isDelay(int type) const;
    bool isKey(int type) const;  // a key press or release (not a mouse-family modifier)
    bool isButton(int type) const;
    bool isPress(int type) const { return (type & 0x80) != 0; }
    bool isKeyboardMove(int type) const { return m_keyboard && type == keyboard_macro_event::kMove; }

private:
    explicit MacroEventCodes(bool keyboard) : m_keyboard(keyboard) {}
    bool m_keyboard;
};
