/*
 * Turns hooked keyboard and mouse messages into macro events between start() and stop(). An
 * accepted input must pass the repeat, room and record-button checks. appendPause then writes its
 * pause, and the input is counted under its press type and value. stop() compares those counts and
 * deletes presses that were never released.
 */
#include "macros/MacroRecorder.h"

#include <algorithm>

#include "keys/KeyCodes.h"
#include "macros/MacroCodec.h"
#include "macros/MacroEventCodes.h"

namespace {

using namespace macro_event;
namespace msg = platform::input_message;

// Button press codes and the values the recorder stores for them (XBUTTON1 16, XBUTTON2 8).
struct ButtonOf {
    int press;
    int value;
    bool down;
};

// Each button's down and up message maps to its press code and stored value. Any other message,
// pointer moves included, gives false, so onMouse records nothing for it.
bool buttonOf(const platform::MouseInput& in, ButtonOf& out) {
    switch (in.message) {
        case msg::kLButtonDown:
        case msg::kLButtonUp:
            out = {kButtonPressLeft, 1, in.message == msg::kLButtonDown};
            return true;
        case msg::kRButtonDown:
        case msg::kRButtonUp:
            out = {kButtonPressRight, 2, in.message == msg::kRButtonDown};
            return true;
        case msg::kMButtonDown:
        case msg::kMButtonUp:
            out = {kButtonPressMiddle, 4, in.message == msg::kMButtonDown};
            return true;
        case msg::kXButtonDown:
        case msg::kXButtonUp: {
            const bool down = in.message == msg::kXButtonDown;
            // xButton 1 becomes Back with value 16; any other xButton value is taken as Forward
            // with value 8.
            out = in.xButton == 1 ? ButtonOf{kButtonPressBack, 16, down}
                                  : ButtonOf{kButtonPressForward, 8, down};
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// The left and right keys of a modifier share one bit (160 and 161 both give 2), so a release on
// either side balances a press on the other. Every other key gives 0.
int modifierBitOfVirtualKey(uint32_t vk) {
    switch (vk) {
        case 91:
            return 8;
        case 92:
            return 128;
        case 160:
        case 161:
            return 2;
        case 162:
        case 163:
            return 1;
        case 164:
        case 165:
            return 4;
        default:
            return 0;
    }
}

void MacroRecorder::start(int loopMode) {
    m_state = 1;
    m_loopMode = loopMode;
    m_events.clear();
    m_presses.clear();
    m_releases.clear();
    m_lastKeyMessage = 0;
    m_lastVk = 0;
    m_pointerOverButton = true;  // the click that started is still under the pointer
}

bool MacroRecorder::hasRoom() const {
    return MacroHasRoom(m_traits.family, m_events, m_loopMode, m_traits.recorderRoom);
}

int MacroRecorder::pauseMs(uint64_t elapsed) const {
    // A pause longer than the stream's delay field is stored at its largest value, never
    // wrapped; the M20 series counts in steps of 8 ms.
    const int capped =
        static_cast<int>(std::min<uint64_t>(elapsed, static_cast<uint64_t>(m_traits.maxPauseMs)));
    // The pause is capped first and then rounded down to whole units: on the M20 series (unit 8,
    // cap 2040), 100 ms gives 96 and 3000 ms gives 2040.
    return capped / m_traits.delayUnitMs * m_traits.delayUnitMs;
}

void MacroRecorder::appendPause(uint64_t nowMs) {
    // A clock that went backwards gives 0 instead of a wrapped unsigned difference. The time is
    // stored even when no pause is written, so the first event of a recording sets the base for
    // the next pause.
    const uint64_t elapsed = nowMs >= m_lastTime ? nowMs - m_lastTime : 0;
    m_lastTime = nowMs;
    if (m_state == 1 || m_delayMode == 2)
        return;
    const int ms = m_delayMode == 1 ? std::clamp(m_fixedDelayMs, 0, m_traits.maxPauseMs) : pauseMs(elapsed);
    m_events.push_back(MacroEventCodes::of(m_traits.family).delay(ms));
}

size_t MacroRecorder::onKey(const platform::KeyboardInput& in, uint64_t nowMs) {
    if (m_state == 0)
        return 0;
    if (in.message == m_lastKeyMessage && in.vk == m_lastVk)
        return 0;  // a held key repeats its press
    // Room is tested before the pause is appended, so a refused input leaves neither a pause nor
    // an event behind.
    if (!hasRoom())
        return 0;
    const bool down = in.message == msg::kKeyDown || in.message == msg::kSysKeyDown;
    const bool up = in.message == msg::kKeyUp || in.message == msg::kSysKeyUp;
    if (!down && !up)
        return 0;
    const size_t before = m_events.size();
    appendPause(nowMs);
    // The mouse families keep modifier keys as bits; the keyboard records them as keys.
    const MacroEventCodes codes = MacroEventCodes::of(m_traits.family);
    const int bit = codes.keyboard() ? 0 : modifierBitOfVirtualKey(in.vk);
    MacroEvent event = bit ? codes.modifier(down, bit) : codes.key(down, VirtualKeyToKeyCode(in.vk));
    m_events.push_back(event);
    auto& counts = down ? m_presses : m_releases;
    // Or-ing 0x80 gives a release the code of its press (0x02 becomes 0x82, 0x01 becomes 0x81), so
    // both are counted under one key in the two maps.
    ++counts[{event.type | 0x80, event.value}];
    m_state = 2;
    m_lastKeyMessage = in.message;
    m_lastVk = in.vk;
    return m_events.size() - before;
}

size_t MacroRecorder::onMouse(const platform::MouseInput& in, uint64_t nowMs) {
    ButtonOf button{};
    if (m_state == 0 || m_pointerOverButton || !buttonOf(in, button) || !hasRoom())
        return 0;
    const size_t before = m_events.size();
    appendPause(nowMs);
    const MacroEvent event = MacroEventCodes::of(m_traits.family).button(button.down, button.value);
    m_events.push_back(event);
    auto& counts = button.down ? m_presses : m_releases;
    ++counts[{event.type | 0x80, button.value}];
    m_state = 2;
    return m_events.size() - before;
}

MacroRecorder::Result MacroRecorder::stop() {
    Result result;
    for (const auto& [key, presses] : m_presses) {
        const auto released = m_releases.find(key);
        // Only a surplus of presses removes events, and they are taken from the end backwards.
        int extra = presses - (released == m_releases.end() ? 0 : released->second);
        if (extra == 0)
            continue;
        result.unbalanced = true;
        const int pressType = key.first;
        const bool isButton = (pressType & 0x20) != 0;
        // Remove the last presses of a held key (for a held button, its last items).
        for (auto it = m_events.end(); extra > 0 && it != m_events.begin();) {
            --it;
            // A button matches on every item of it, press or release, because its type is or-ed
            // with 0x80 too; a key matches only on its presses.
            const bool match = isButton ? ((it->type | 0x80) == pressType && it->value == key.second)
                                        : (it->type == pressType && it->value == key.second);
            if (match) {
                // erase returns the element after the removed one, and the next --it steps to the
                // one before, so the backward scan skips nothing.
                it = m_events.erase(it);
                --extra;
            }
        }
    }
    m_state = 0;
    result.events = m_events;
    return result;
}
