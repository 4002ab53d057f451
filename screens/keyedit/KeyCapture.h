#pragma once
// What the key assignment dialog makes of the keys its low-level hook sees.
//
// Capture states (four-byte families; the M20 series always takes a single key):
//
//   last key       | new key-down comes      | result
//   ---------------+-------------------------+-----------------------------------------------
//   none           | any time                | single key: code = key, text = its name
//   single, at t0  | now - t0 >= 500 ms      | single key again (the earlier key is dropped)
//   single, at t0  | now - t0 <  500 ms      | chord: code = first * 256 + second,
//                  |                         | text "First+Second"; the next key starts over
//
// Key-ups, and the Shift, Ctrl, Alt and Win keys themselves, are ignored: modifiers come from
// the dialog's check boxes.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/InputHooks.h"

class KeyCapture {
public:
    static constexpr uint64_t kChordWindowMs = 500;

    explicit KeyCapture(bool chords) : m_chords(chords) {}

    // Takes one hook event seen at `nowMs`; false when the event does not count.
    bool onKey(const platform::KeyboardInput& input, uint64_t nowMs);

    uint32_t code() const { return m_code; }       // one key, or first * 256 + second
    bool isChord() const { return m_state == 4; }  // the capture state: 0 single, 4 chord
    const std::string& keyText() const { return m_text; }

private:
    bool m_chords;
    uint32_t m_code = 0;
    int m_state = 0;
    std::string m_text;
    uint64_t m_lastKeyMs = 0;
    bool m_hasLastKey = false;
};

// The modifier bits of the check boxes.
namespace modifier_bit {
inline constexpr uint8_t kCtrl = 0x01;
inline constexpr uint8_t kShift = 0x02;
inline constexpr uint8_t kAlt = 0x04;
inline constexpr uint8_t kWin = 0x08;
}  // namespace modifier_bit

// The dialog's text for a captured key: each ticked modifier, in the order Ctrl, Alt, Shift,
// Win, is put in front, so all four read "Win+Shift+Alt+Ctrl+".
std::string capturedKeyText(std::string_view keyText, uint8_t ticked);

// The shown text after the user clicks a modifier box whose word is `word` ("Ctrl"). A box
// being cleared removes "word+" (or the bare word); a box being ticked puts "word+" in front.
std::string toggledModifierText(std::string_view shown, std::string_view word, bool wasTicked);
