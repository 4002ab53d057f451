#pragma once
// The safe preview of a macro: its events interpreted into a test area (a text box and a
// click target) instead of being sent to the system, so a macro can be tried without
// reaching any other program. Key presses become the characters they type (US layout, Shift
// honoured), Backspace takes one back; button presses are counted as clicks and pointer
// moves as moves; pauses are handed back to the caller, which waits them out on a timer.
//
// The macro plays its loop count of rounds; a repeating macro (continuous, until a key, until
// released) plays three.

#include <optional>
#include <string>
#include <vector>

#include "device/Family.h"
#include "macros/MacroRecord.h"

// What has arrived in the test area.
struct MacroPreviewArea {
    std::string text;
    int clicks = 0;
    int moves = 0;
};

class MacroPreview {
public:
    static constexpr int kRepeatingRounds = 3;

    MacroPreview(Family family, std::vector<MacroEvent> events, int rounds);

    // Plays events into `area` up to the next pause and returns how many milliseconds to
    // wait before the next step (0: go on at once); nothing once the last round is over.
    std::optional<int> step(MacroPreviewArea& area);
    void stop() { m_stopped = true; }
    bool finished() const { return m_stopped || m_round >= m_rounds; }
    int roundsPlayed() const { return m_round; }

private:
    void play(const MacroEvent& e, MacroPreviewArea& area);

    Family m_family;
    std::vector<MacroEvent> m_events;
    int m_rounds;
    int m_round = 0;
    size_t m_next = 0;
    int m_shiftKeys = 0;      // Shift keys held
    bool m_halfMove = false;  // the keyboard's X item of a move was played, its Y is next
    bool m_stopped = false;
};

// How many rounds the loop setting of a macro page plays in the preview: the count in count
// mode (loopMode 0), three for every repeating mode.
int macroPreviewRounds(int loopMode, int count);

// The character a key code types (US layout), empty when it types none.
std::string macroPreviewCharacter(int keyCode, bool shift);
