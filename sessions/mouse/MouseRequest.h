#pragma once
// A write an M41, M43 or M72 page asks of its mouse, as a value that carries what it writes.
// The request is made on the window thread and applied to the store on the family's device
// thread when it runs, just before the write: the window never writes the store under a
// running job, and a change made while a read runs is not overwritten by that read.
//
// Kinds still being moved over carry only the job number (`StoreJob`): their job reads what
// the page left in the store. The page's job numbers stay at the page's edge:
// `mouseRequestForJob` turns one into a request.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "sessions/mouse/MouseSettings.h"

namespace mouse_request {

// The lighting group: the fields set are changed, the others keep what the store holds
// when the request runs; the whole group is written.
struct Lighting {
    std::optional<int> mode = std::nullopt;
    std::optional<int> speed = std::nullopt;
    std::optional<int> brightness = std::nullopt;
};

// The active key profile (0-based).
struct KeyMode {
    int mode = 0;
};

// M41 light strip: the effect chosen for each strip mode.
struct StripModes {
    std::array<uint8_t, 8> modeData{};
};

// The report rate; a mouse that takes it restarts.
struct ReportRate {
    int rate = 0;
};

// What one button of one key profile plays (the profile the page showed when the user chose).
struct ButtonAssignment {
    int profile = 0;
    int position = 0;
    KeyAssignment value{};
};

// The sensitivity levels: current level and count, and `level` (1..7) written as well; -1
// for the count and current level only.
struct Levels {
    LevelTable table;
    int level = -1;
};

// A fire slot (0..2) as the page's boxes held it.
struct FireSlotEdit {
    int slot = 0;
    FireSlotBoxes boxes;
};

// M72: the random time added to macro delays.
struct RandomTime {
    int time = 0;
};

// A configuration file moved to or from the mouse: save, import, or the M43's reset from the
// file the page chose. Each names its own file, so none gives way to a later one.
struct ConfigTransfer {
    int job = 0;
    std::filesystem::path file;
};

// M41 light strip: one entry as the strip editor left it.
struct StripEntryEdit {
    int index = 0;
    std::array<uint8_t, 3> entry{};
};

// A numbered job whose arguments the page left in the store.
struct StoreJob {
    int job = 0;
};

}  // namespace mouse_request

using MouseRequest =
    std::variant<mouse_request::Lighting, mouse_request::KeyMode, mouse_request::StripModes,
                 mouse_request::ReportRate, mouse_request::ButtonAssignment, mouse_request::Levels,
                 mouse_request::FireSlotEdit, mouse_request::RandomTime, mouse_request::ConfigTransfer,
                 mouse_request::StripEntryEdit, mouse_request::StoreJob>;

// The coalescing key: two queued requests of the same key change the same setting, and only
// the later one needs to run; empty for a request that never gives way.
std::string mouseRequestKey(const MouseRequest& request);

// The request a job number stands for, with what the store holds now (window thread).
MouseRequest mouseRequestForJob(const MouseSettings& settings, int job);

// Runs the request on the device thread: applies what it carries to the store, then writes.
// A write the mouse refuses (while it is still there) is followed by a read of the part it
// concerned, so the store holds what the mouse kept, never the refused choice; when that read
// fails too, the store keeps what it held before the request.
JobResult runMouseRequest(MouseSettings& settings, const MouseRequest& request);
