#pragma once
// Live recording of a macro from the desktop's low-level keyboard and mouse input.
//
// The page feeds every hooked event in; the recorder decides what becomes an event of the
// macro, with the pause before it, and hands the new events back so the page can append
// them to its content list. Nothing here is slow: the hook procedures call it directly.
//
// State: 0 idle -> start() -> 1 recording, nothing captured -> first event -> 2 -> stop() -> 0.
//   pauses: delayMode 0 the measured pause, 1 the fixed pause, 2 none; never before the
//   first event. Held keys repeat their press: a press equal to the last message is skipped.
//   Clicks while the pointer is over the record button (the click that stops) are skipped.
//   An event that would take the stream to the family limit is dropped; recording goes on.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "macros/MacroRecord.h"
#include "macros/MacroScreenTraits.h"
#include "platform/InputHooks.h"

class MacroRecorder {
public:
    explicit MacroRecorder(const MacroScreenTraits& traits) : m_traits(traits) {}

    // Starts a fresh recording; `loopMode` is the macro's, for the room test.
    void start(int loopMode);
    int state() const { return m_state; }
    bool recording() const { return m_state != 0; }

    void setDelayMode(int mode) { m_delayMode = mode; }
    int delayMode() const { return m_delayMode; }
    // The fixed pause of delayMode 1, in milliseconds.
    void setFixedDelayMs(int ms) { m_fixedDelayMs = ms; }
    void setPointerOverRecordButton(bool over) { m_pointerOverButton = over; }

    // Each returns how many events it appended to events() (0, 1, or 2 with a pause).
    size_t onKey(const platform::KeyboardInput& input, uint64_t nowMs);
    size_t onMouse(const platform::MouseInput& input, uint64_t nowMs);

    struct Result {
        std::vector<MacroEvent> events;
        bool unbalanced = false;  // some press had no release (its press was removed)
    };
    // Ends the recording: presses still held are removed (the pauses before them stay).
    Result stop();

    const std::vector<MacroEvent>& events() const { return m_events; }

private:
    bool hasRoom() const;
    void appendPause(uint64_t nowMs);
    int pauseMs(uint64_t elapsed) const;

    const MacroScreenTraits& m_traits;
    int m_state = 0;
    int m_loopMode = 0;
    int m_delayMode = 0;
    int m_fixedDelayMs = 0;
    bool m_pointerOverButton = false;
    uint64_t m_lastTime = 0;
    uint32_t m_lastKeyMessage = 0;
    uint32_t m_lastVk = 0;
    std::vector<MacroEvent> m_events;
    // Presses and releases by (press type, value): modifiers and keys are counted apart, so
    // that Alt (bit 4) and the key A (code 4) never balance each other.
    std::map<std::pair<int, int>, int> m_presses;
    std::map<std::pair<int, int>, int> m_releases;
};

// The modifier bit of a virtual key (LWin 8, RWin 128, Shift 2, Control 1, Alt 4), or 0.
int modifierBitOfVirtualKey(uint32_t vk);
