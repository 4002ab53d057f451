/*
 * Turns key-down messages into a captured key code and its display text. If chords are enabled,
 * two presses within kChordWindowMs are joined into one chord. Two helpers build the
 * modifier-prefixed text shown for a key and add or remove one modifier word from it.
 */
#include "screens/keyedit/KeyCapture.h"

#include "keys/KeyCodes.h"

namespace {

// Modifier presses are ignored, so they neither replace the captured key nor reset the chord
// timer.
bool isModifierKey(uint32_t vk) {
    return vk == 0x5B || vk == 0x5C || (vk >= 0xA0 && vk <= 0xA5) || (vk >= 0x10 && vk <= 0x12);
}

}  // namespace

bool KeyCapture::onKey(const platform::KeyboardInput& input, uint64_t nowMs) {
    using namespace platform::input_message;
    if (input.message != kKeyDown && input.message != kSysKeyDown)
        return false;
    if (isModifierKey(input.vk))
        return false;
    const uint32_t key = VirtualKeyToKeyCode(input.vk);
    // A chord needs chords enabled, a remembered first key, and the second press inside the
    // window. With first key A and second key B, the code becomes A * 256 + B and the text "A+B".
    const bool chord = m_chords && m_hasLastKey && nowMs - m_lastKeyMs < kChordWindowMs;
    if (chord) {
        m_text = KeyCodeName(static_cast<uint8_t>(m_code)) + "+" + KeyCodeName(static_cast<uint8_t>(key));
        m_code = m_code * 256 + key;
        m_state = 4;
        m_hasLastKey = false;  // a third key starts over
        return true;
    }
    // A single key starts a new capture and arms the chord timer at this press.
    m_code = key;
    m_text = KeyCodeName(static_cast<uint8_t>(key));
    m_state = 0;
    m_lastKeyMs = nowMs;
    m_hasLastKey = true;
    return true;
}

// Each prefix is inserted at the front, so later entries in order end up first. Ctrl and Shift
// ticked on "K" give "Shift+Ctrl+K".
std::string capturedKeyText(std::string_view keyText, uint8_t ticked) {
    std::string text(keyText);
    using namespace modifier_bit;
    const struct {
        uint8_t bit;
        const char* prefix;
    } order[] = {{kCtrl, "Ctrl+"}, {kAlt, "Alt+"}, {kShift, "Shift+"}, {kWin, "Win+"}};
    for (const auto& m : order)
        if (ticked & m.bit)
            text.insert(0, m.prefix);
    return text;
}

// Unticking removes the word with its plus sign, or the bare word when it stands last. Ticking
// puts "word+" in front, or only the word when nothing is shown yet.
std::string toggledModifierText(std::string_view shown, std::string_view word, bool wasTicked) {
    std::string text(shown);
    const std::string withPlus = std::string(word) + "+";
    if (wasTicked) {
        size_t at = text.find(withPlus);
        if (at != std::string::npos)
            text.erase(at, withPlus.size());
        else if ((at = text.find(word)) != std::string::npos)
            text.erase(at, word.size());
        return text;
    }
    return text.empty() ? std::string(word) : withPlus + text;
}
