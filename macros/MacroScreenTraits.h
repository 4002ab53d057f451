#pragma once
// What differs between the macro screens of the five mouse families and the keyboard's macro
// manager, as data: one table indexed by Family drives the shared file page, folder page,
// editor and recorder.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "device/FamilyRegistry.h"

struct MacroScreenTraits {
    Family family;
    std::string_view suffix;          // "_M72": ends every control name of the screens
    std::string_view recordingImage;  // record button while recording
    std::string_view idleImage;       // record button while idle
    // Loop options in loopMode order ("circle_setting" is always loopMode 0).
    std::array<std::string_view, 4> loopOptions;
    int loopOptionCount;
    bool hasStopPair;              // encoding B: the "circle_stop"/"circle_continue" pair
    int countMax;                  // clamp of "circle_edit": 1..countMax
    int delayUnitMs;               // "delay_edit" counts in these units (1 ms, or 8 ms on the M20 series)
    int delayEditMax;              // clamp of "delay_edit" in its units
    int maxPauseMs;                // the largest pause the stream's delay field holds
    int recorderRoom;              // extra bytes the recorder asks MacroHasRoom for
    bool insertChecksRoom;         // the insert command asks for 3 more bytes first
    bool splitMoves;               // pointer moves are 0xFB/0xFA pairs instead of one 0x04 item
    int nameLength;                // characters of a macro or group name
    int delayDialogMax;            // clamp of the delay dialog, in its units
    int delayDialogUnitMs;         // the delay dialog counts in these units (8 ms on the M20)
    int loopPatchMinBytes;         // ApplyLoop needs a stream at least this long
    bool hasRandomTime;            // the folder page's random time (M72)
    std::string_view namesList;    // the list of macro names (before the suffix)
    std::string_view contentList;  // the event list (before the suffix)
    // Controls disabled while a recording runs (before the suffix).
    std::span<const std::string_view> recordingLocks;
    bool singleMacroFiles;  // the name menu exports and imports single macros too

    // The pause an entry of the delay dialog (in its units) stands for: the entry clamped to
    // the dialog's range, then to what the stream's delay field holds.
    int pauseFromEntry(long long entry) const;
    // A pause in milliseconds brought into what the stream's delay field holds: 0 .. maxPauseMs,
    // down to a whole number of the dialog's units.
    int pauseMs(long long ms) const;

    // "circle_edit" -> "circle_edit_M72"
    std::string name(std::string_view base) const { return std::string(base) + std::string(suffix); }
};

// The traits of a family's macro screens (K30: the keyboard macro manager).
const MacroScreenTraits& macroScreenTraits(Family family);
