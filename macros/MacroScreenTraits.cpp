/*
 * Holds the macro-screen traits of each family in one compile-time table. Families that share most
 * values are built by two helpers; the keyboard and the M72 are written out. macroScreenTraits
 * indexes the table by the numeric Family value, which the static_assert ties to each entry's
 * position. pauseMs and pauseFromEntry turn pause entries into values the stream's delay field
 * holds.
 */
#include "macros/MacroScreenTraits.h"

#include <algorithm>

namespace {

// The A images are used only by the M72; every other family uses kRec and kIdle.
constexpr std::string_view kRecA = "Image\\MacroBtnS_03.png";
constexpr std::string_view kIdleA = "Image\\MacroBtnS_01.png";
constexpr std::string_view kRec = "Image\\recbtn_dn.png";
constexpr std::string_view kIdle = "Image\\recbtn_nr.png";

// These are the locks of every mouse family, held as names before the suffix.
constexpr std::string_view kMouseLocks[] = {"macro_edit_layout", "AddMacroButton", "DeleteMacroButton"};
// The keyboard manager also locks both lists; its add and delete buttons go with them, so
// the macro being recorded cannot vanish under the recording.
constexpr std::string_view kKeyboardLocks[] = {
    "listex1",        "macro_insert_combo", "listex",          "delaytimelayout", "circlelayout",
    "circle_edit",    "delay_edit",         "delay_record",    "delay_setting",   "delay_no",
    "circle_setting", "circle_stop",        "circle_continue", "AddMacroButton",  "DeleteMacroButton"};

// The M41 and M43 share these values and differ only in family and suffix.
constexpr MacroScreenTraits m41Like(Family family, std::string_view suffix) {
    return {.family = family,
            .suffix = suffix,
            .recordingImage = kRec,
            .idleImage = kIdle,
            .loopOptions = {"circle_setting", "circle_all", "", ""},
            .loopOptionCount = 2,
            .hasStopPair = false,
            .countMax = 254,
            .delayUnitMs = 1,
            .delayEditMax = 65534,
            .maxPauseMs = 65534,
            .recorderRoom = 3,
            .insertChecksRoom = true,
            .splitMoves = false,
            .nameLength = 7,
            .delayDialogMax = 65534,
            .delayDialogUnitMs = 1,
            .loopPatchMinBytes = 4,
            .hasRandomTime = false,
            .namesList = "Macro_Info_list",
            .contentList = "Macro_Content_list",
            .recordingLocks = kMouseLocks,
            .singleMacroFiles = true};
}

// A delayDialogMax of 255 means the dialog counts 8 ms steps; any other value means the dialog
// counts milliseconds.
constexpr MacroScreenTraits m20Like(Family family, std::string_view suffix, int delayDialogMax) {
    return {.family = family,
            .suffix = suffix,
            .recordingImage = kRec,
            .idleImage = kIdle,
            .loopOptions = {"circle_setting", "circle_all", "", ""},
            .loopOptionCount = 2,
            .hasStopPair = true,
            .countMax = 254,
            .delayUnitMs = 8,
            .delayEditMax = 255,
            .maxPauseMs = 2040,
            .recorderRoom = 0,
            .insertChecksRoom = false,
            .splitMoves = true,
            .nameLength = 15,
            .delayDialogMax = delayDialogMax,
            .delayDialogUnitMs = delayDialogMax == 255 ? 8 : 1,
            .loopPatchMinBytes = 5,
            .hasRandomTime = false,
            .namesList = "Macro_Info_list",
            .contentList = "Macro_Content_list",
            .recordingLocks = kMouseLocks,
            .singleMacroFiles = true};
}

// Indexed by Family.
constexpr std::array<MacroScreenTraits, 6> kTraits{{
    // The keyboard macro manager: control names without a family code, encoding C, pauses
    // in milliseconds up to 65535, 7 bytes of reserve while recording.
    {.family = Family::K30,
     .suffix = "",
     .recordingImage = kRec,
     .idleImage = kIdle,
     .loopOptions = {"circle_setting", "circle_stop", "circle_continue", ""},
     .loopOptionCount = 3,
     .hasStopPair = false,
     .countMax = 254,
     .delayUnitMs = 1,
     .delayEditMax = 65535,
     .maxPauseMs = 65535,
     .recorderRoom = 7,
     .insertChecksRoom = true,
     .splitMoves = false,
     .nameLength = 15,
     .delayDialogMax = 65535,
     .delayDialogUnitMs = 1,
     .loopPatchMinBytes = 3,
     .hasRandomTime = false,
     .namesList = "listex",
     .contentList = "listex1",
     .recordingLocks = kKeyboardLocks,
     .singleMacroFiles = false},
    // The M20 dialog counts in the stream's own 8 ms steps (0..255); the M20_Driver dialog
    // takes milliseconds up to 2040 and stores them in steps of 8.
    m20Like(Family::M20, "_M20", 255),
    m20Like(Family::M20_Driver, "_M20_Driver", 2040),
    m41Like(Family::M41, "_M41"),
    m41Like(Family::M43, "_M43"),
    {.family = Family::M72,
     .suffix = "_M72",
     .recordingImage = kRecA,
     .idleImage = kIdleA,
     .loopOptions = {"circle_setting", "circle_stop_any_key", "circle_stop", "circle_continue"},
     .loopOptionCount = 4,
     .hasStopPair = false,
     .countMax = 126,
     .delayUnitMs = 1,
     .delayEditMax = 65534,
     .maxPauseMs = 65534,
     .recorderRoom = 3,
     .insertChecksRoom = true,
     .splitMoves = false,
     .nameLength = 7,
     .delayDialogMax = 65534,
     .delayDialogUnitMs = 1,
     .loopPatchMinBytes = 4,
     .hasRandomTime = true,
     .namesList = "Macro_Info_list",
     .contentList = "Macro_Content_list",
     .recordingLocks = kMouseLocks,
     .singleMacroFiles = true},
}};

// Evaluated at compile time: if the table order stops matching the Family values, the build fails
// instead of macroScreenTraits returning another family's traits.
static_assert([] {
    for (size_t i = 0; i < kTraits.size(); ++i)
        if (static_cast<size_t>(kTraits[i].family) != i)
            return false;
    return true;
}());

}  // namespace

const MacroScreenTraits& macroScreenTraits(Family family) {
    // Expects a Family within the table's six entries; there is no range check here.
    return kTraits[static_cast<size_t>(family)];
}

int MacroScreenTraits::pauseMs(long long ms) const {
    // Example on the M20 (cap 2040, dialog unit 8): 100 ms gives 96, 5000 ms gives 2040 and -5
    // gives 0. With a unit of 1, only the clamp applies.
    const long long clamped = std::clamp<long long>(ms, 0, maxPauseMs);
    return static_cast<int>(clamped / delayDialogUnitMs * delayDialogUnitMs);
}

int MacroScreenTraits::pauseFromEntry(long long entry) const {
    // The entry is clamped in dialog units before it is converted. On the M20, an entry of 300
    // becomes 255 * 8 = 2040 ms; on the M20_Driver, an entry of 1000 stays 1000 ms.
    return pauseMs(std::clamp<long long>(entry, 0, delayDialogMax) * delayDialogUnitMs);
}
