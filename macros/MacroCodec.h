#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "macros/MacroFamily.h"
#include "macros/MacroRecord.h"

// One line of the macro content list: the event, its list text in the toolkit's markup and
// the icon cell it shows (0 delay, 1 release, 2 press, 3 move).
struct MacroContentItem {
    MacroEvent event;
    std::string text;
    int icon = 0;
};

// What the loop controls show for a stream. Option names are the controls to select
// ("circle_setting_M72", "circle_all_M20", "circle_stop" ...).
//   loopMode, A on M72:   0 count, 1 stop on any key, 2 stop, 3 continue
//   loopMode, A on M41/M43 and B: 0 count, 1 continuous ("circle_all")
//   loopMode, C:          0 count, 1 stop, 2 continue
struct MacroLoopState {
    int loopMode = 0;
    int count = 0;  // shown in the count edit when it is enabled
    bool countEditEnabled = false;
    std::string loopOption;
    bool stop = false;       // encoding B: the stop/continue pair
    std::string stopOption;  // encoding B only, else empty
};

struct DecodedMacro {
    std::vector<MacroContentItem> items;
    MacroLoopState loop;
};

// Builds a family's device stream from the content events. Events the encoding has no code
// for are skipped. `count` is the loop count of loopMode 0; `stop` the encoding B flag.
std::vector<uint8_t> EncodeMacro(Family family, std::span<const MacroEvent> events, int loopMode, int count,
                                 bool stop = false);

// Reads a stream back into content items and loop state. Never reads past the stream,
// whatever it holds; bytes it does not know are skipped.
DecodedMacro DecodeMacro(Family family, std::span<const uint8_t> bytes);

// Whether the stream of these events stays below the family's limit with `extraBytes` more.
bool MacroHasRoom(Family family, std::span<const MacroEvent> events, int loopMode, int extraBytes);

// Cuts a stream read from a file to what the device takes: encoding A up to and including
// its terminating 0x00 (nothing when there is none), M20 to its header length; M20_Driver
// and keyboard streams stay whole.
void TrimMacroBytes(Family family, std::vector<uint8_t>& bytes);

// The list text and icon of one event, as the content list shows it.
// A keyboard pointer move is two items of type 3: this describes the first ("X %d"), and
// describeKeyboardMoveY the second ("Y %d").
MacroContentItem describeMacroEvent(MacroEncoding encoding, const MacroEvent& event);
MacroContentItem describeKeyboardMoveY(const MacroEvent& event);
