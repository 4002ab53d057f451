/*
 * Replays a macro's events without a device, driving a MacroPreviewArea that counts clicks and
 * moves and collects typed text. The caller calls step repeatedly: it plays events until a delay
 * and returns the milliseconds to wait, returns 0 between rounds, and returns nothing once
 * finished. play applies one event. Held Shift keys are counted across events to choose shifted
 * characters, and the round state resets at each new round.
 */
#include "macros/MacroPreview.h"

#include <algorithm>

#include "macros/MacroEventCodes.h"

namespace {

constexpr int kBackspace = 0x2A;
constexpr int kShiftBit = 0x02;       // the mice's Shift modifier bit
constexpr int kRightShiftBit = 0x20;  // the right-hand Shift as the mice count it
constexpr int kLeftShiftKey = 0x82;   // the keyboard's Shift keys by key code
constexpr int kRightShiftKey = 0x92;

}  // namespace

// Letters run from 0x04 upward, so 0x06 gives c, or C with Shift. The digit row follows the
// shifted symbols when Shift is held, while the numeric pad ignores Shift.
std::string macroPreviewCharacter(int keyCode, bool shift) {
    if (keyCode >= 0x04 && keyCode <= 0x1D)
        return std::string(1, static_cast<char>((shift ? 'A' : 'a') + keyCode - 0x04));
    if (keyCode >= 0x1E && keyCode <= 0x27)
        return std::string(1, (shift ? "!@#$%^&*()" : "1234567890")[keyCode - 0x1E]);
    if (keyCode >= 0x59 && keyCode <= 0x62)
        return std::string(1, "1234567890"[keyCode - 0x59]);  // numeric pad
    if (keyCode == 0x2C)
        return " ";
    constexpr struct {
        int code;
        char plain, shifted;
    } kPunctuation[] = {{0x2D, '-', '_'},  {0x2E, '=', '+'}, {0x2F, '[', '{'},  {0x30, ']', '}'},
                        {0x31, '\\', '|'}, {0x33, ';', ':'}, {0x34, '\'', '"'}, {0x35, '`', '~'},
                        {0x36, ',', '<'},  {0x37, '.', '>'}, {0x38, '/', '?'}};
    for (const auto& p : kPunctuation)
        if (p.code == keyCode)
            return std::string(1, shift ? p.shifted : p.plain);
    // Keys with no character here add nothing to the text.
    return {};
}

int macroPreviewRounds(int loopMode, int count) {
    // A counted loop plays at least once even when count is 0; any other loop mode plays a fixed
    // number of rounds.
    return loopMode == 0 ? std::max(count, 1) : MacroPreview::kRepeatingRounds;
}

MacroPreview::MacroPreview(Family family, std::vector<MacroEvent> events, int rounds)
    : m_family(family), m_events(std::move(events)), m_rounds(rounds) {}

std::optional<int> MacroPreview::step(MacroPreviewArea& area) {
    const MacroEventCodes codes = MacroEventCodes::of(m_family);
    while (!finished()) {
        if (m_next >= m_events.size()) {
            // A round is over; the next starts with nothing held.
            m_next = 0;
            m_shiftKeys = 0;
            m_halfMove = false;
            ++m_round;
            if (finished())
                break;
            return 0;
        }
        const MacroEvent& e = m_events[m_next++];
        // Negative delays become 0. The delay is returned instead of played, so the caller waits
        // before the next event.
        if (codes.isDelay(e.type))
            return std::max(e.value, 0);
        play(e, area);
    }
    return std::nullopt;
}

void MacroPreview::play(const MacroEvent& e, MacroPreviewArea& area) {
    const MacroEventCodes codes = MacroEventCodes::of(m_family);
    if (codes.isButton(e.type)) {
        if (codes.isPress(e.type))
            ++area.clicks;
        return;
    }
    if (codes.keyboard()) {
        if (e.type == keyboard_macro_event::kMove) {
            // X and Y items make one move.
            if (!m_halfMove)
                ++area.moves;
            m_halfMove = !m_halfMove;
            return;
        }
        if (e.value == kLeftShiftKey || e.value == kRightShiftKey) {
            // Counts held Shift keys and clamps at zero, so a release without a press cannot leave
            // the count negative.
            m_shiftKeys = std::max(0, m_shiftKeys + (codes.isPress(e.type) ? 1 : -1));
            return;
        }
    } else {
        if (e.type == macro_event::kMove || e.type == macro_event::kMoveX || e.type == macro_event::kMoveY) {
            ++area.moves;
            return;
        }
        if (e.type == macro_event::kModifierPress || e.type == macro_event::kModifierRelease) {
            // Either Shift bit in the modifier value counts; other modifiers are ignored.
            if (e.value & (kShiftBit | kRightShiftBit))
                m_shiftKeys = std::max(0, m_shiftKeys + (codes.isPress(e.type) ? 1 : -1));
            return;
        }
    }
    // Only key presses type text; releases and unrecognised events stop here.
    if (!codes.isKey(e.type) || !codes.isPress(e.type))
        return;
    if (e.value == kBackspace) {
        if (!area.text.empty())
            area.text.pop_back();
        return;
    }
    area.text += macroPreviewCharacter(e.value, m_shiftKeys > 0);
}
