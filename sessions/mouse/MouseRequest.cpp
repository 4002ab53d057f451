// Typed requests of the M41, M43 and M72 pages: their keys, the job numbers they stand for,
// and how each one runs on the device thread.
#include "sessions/mouse/MouseRequest.h"

#include <utility>

#include "sessions/core/FamilySessions.h"

namespace {

using namespace mouse_request;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// The family's job number of `kind`; 0 when the family has none.
int jobNumber(const MouseFamilyDescriptor& descriptor, MouseJob kind) {
    for (size_t job = 0; job < descriptor.jobs.size(); ++job)
        if (descriptor.jobs[job] == kind)
            return static_cast<int>(job);
    return 0;
}

// True when the mouse is there and said no: the part is then read back.
bool refused(const JobResult& result, const MouseSettings& settings) {
    return result.ran && !result.ok && result.message == JobMessage::None && settings.connected;
}

// Sets `field` to `value` and runs the job of `kind`. When the mouse refuses, `field` takes
// what `readBack` reads from the mouse, or what it held before when that read fails too.
template <class T, class ReadBack>
JobResult writeField(MouseSettings& s, T& field, T value, MouseJob kind, ReadBack readBack) {
    const T before = field;
    field = std::move(value);
    JobResult result = s.RunJob(jobNumber(s.descriptor(), kind));
    if (refused(result, s)) {
        T kept = before;
        field = readBack(kept) ? kept : before;
    }
    return result;
}

JobResult run(MouseSettings& s, const Lighting& r) {
    const BreathLighting before = s.lighting;
    if (r.mode)
        s.lighting.mode = *r.mode;
    if (r.speed)
        s.lighting.speed = *r.speed;
    if (r.brightness)
        s.lighting.brightness = *r.brightness;
    JobResult result = s.RunJob(jobNumber(s.descriptor(), MouseJob::Lighting));
    if (refused(result, s) && !s.readLighting())
        s.lighting = before;
    return result;
}

JobResult run(MouseSettings& s, const KeyMode& r) {
    return writeField(s, s.keyMode, r.mode, MouseJob::KeyMode,
                      [&s](int& kept) { return s.manager().readKeyMode(s.family(), kept); });
}

JobResult run(MouseSettings& s, const StripModes& r) {
    s.lightStrip.modeData = r.modeData;
    JobResult result;
    result.ran = s.descriptor().hasLightStrip;
    result.ok = s.WriteStripModeData();
    return result;
}

JobResult run(MouseSettings& s, const ReportRate& r) {
    return writeField(s, s.reportRate, r.rate, MouseJob::ReportRate,
                      [&s](int& kept) { return s.manager().readReportRate(s.family(), kept); });
}

JobResult run(MouseSettings& s, const ButtonAssignment& r) {
    JobResult result;
    result.ran = true;
    if (r.profile < 0 || r.profile >= s.keyProfileCount())
        return result;
    KeyMap& map = s.keyMaps[static_cast<size_t>(r.profile)];
    if (r.position < 0 || r.position >= static_cast<int>(map.size()))
        return result;  // no button at that position: nothing to send
    KeyAssignment& button = map[static_cast<size_t>(r.position)];
    const KeyAssignment before = button;
    button = r.value;
    button.position = before.position;
    const KeyBytes bytes{button.kind, button.p1, button.p2, button.p3};
    // Written to the profile the user changed, whichever is active when the request runs.
    result.ok = s.manager().writeKeyAssignment(s.family(), r.profile, r.position, &bytes);
    if (!result.ok && s.connected)
        button = before;  // the mouse kept what it played
    return result;
}

JobResult run(MouseSettings& s, const Levels& r) {
    s.pendingDpiLevel = r.level;
    return writeField(s, s.levels, r.table, MouseJob::Levels,
                      [&s](LevelTable& kept) { return s.manager().readLevels(s.family(), kept); });
}

JobResult run(MouseSettings& s, const FireSlotEdit& r) {
    if (r.slot < 0 || r.slot > 2)
        return {};
    s.fireBoxes[static_cast<size_t>(r.slot)] = r.boxes;
    const auto kind = static_cast<MouseJob>(static_cast<int>(MouseJob::FireSlot1) + r.slot);
    return s.RunJob(jobNumber(s.descriptor(), kind));
}

JobResult run(MouseSettings& s, const RandomTime& r) {
    s.randomTime = r.time;
    return s.RunJob(jobNumber(s.descriptor(), MouseJob::RandomTime));
}

JobResult run(MouseSettings& s, const ConfigTransfer& r) {
    s.configPath = r.file;
    return s.RunJob(r.job);
}

JobResult run(MouseSettings& s, const StripEntryEdit& r) {
    if (r.index < 0 || r.index >= contract::kStripEntries)
        return {};
    s.lightStrip.strip.entries[static_cast<size_t>(r.index)] = r.entry;
    s.lightStrip.currentEntry = r.index;
    return s.RunJob(jobNumber(s.descriptor(), MouseJob::StripEntry));
}

JobResult run(MouseSettings& s, const StoreJob& r) {
    return s.RunJob(r.job);
}

}  // namespace

std::string mouseRequestKey(const MouseRequest& request) {
    return std::visit(Overloaded{
                          [](const Lighting& r) {
                              std::string key = "lighting";
                              if (r.mode)
                                  key += " mode";
                              if (r.speed)
                                  key += " speed";
                              if (r.brightness)
                                  key += " brightness";
                              return key;
                          },
                          [](const KeyMode&) { return std::string("key mode"); },
                          [](const StripModes&) { return std::string("strip modes"); },
                          [](const ReportRate&) { return std::string("report rate"); },
                          [](const Levels& r) { return "levels " + std::to_string(r.level); },
                          [](const FireSlotEdit& r) { return "fire slot " + std::to_string(r.slot); },
                          [](const RandomTime&) { return std::string("random time"); },
                          [](const ConfigTransfer&) { return std::string(); },
                          [](const StripEntryEdit& r) { return "strip entry " + std::to_string(r.index); },
                          [](const ButtonAssignment& r) {
                              return "button " + std::to_string(r.profile) + ":" + std::to_string(r.position);
                          },
                          [](const StoreJob& r) { return "job " + std::to_string(r.job); },
                      },
                      request);
}

MouseRequest mouseRequestForJob(const MouseSettings& settings, int job) {
    const MouseJob kind = mouseJobOf(settings.descriptor(), job);
    // The file the page just chose: no request of the family writes it.
    if (kind == MouseJob::Save || kind == MouseJob::Import || kind == MouseJob::ResetFromConfigPath)
        return ConfigTransfer{job, settings.configPath};
    // Everything else is the store's, which a running request of the family (a read after an
    // arrival) may be filling: it is taken now only while the family's session is idle;
    // otherwise the job reads it when it runs, after the work ahead of it.
    if (sessions::familySession(settings.family()).busy())
        return StoreJob{job};
    switch (kind) {
        case MouseJob::Lighting:
            return Lighting{settings.lighting.mode, settings.lighting.speed, settings.lighting.brightness};
        case MouseJob::KeyMode:
            return KeyMode{settings.keyMode};
        case MouseJob::ReportRate:
            return ReportRate{settings.reportRate};
        case MouseJob::Levels:
            return Levels{settings.levels, settings.pendingDpiLevel};
        case MouseJob::FireSlot1:
        case MouseJob::FireSlot2:
        case MouseJob::FireSlot3: {
            const int slot = static_cast<int>(mouseJobOf(settings.descriptor(), job)) -
                             static_cast<int>(MouseJob::FireSlot1);
            return FireSlotEdit{slot, settings.fireBoxes[static_cast<size_t>(slot)]};
        }
        case MouseJob::RandomTime:
            return RandomTime{settings.randomTime};
        case MouseJob::StripEntry: {
            const int index = settings.lightStrip.currentEntry;
            if (index < 0 || index >= contract::kStripEntries)
                return StoreJob{job};
            return StripEntryEdit{index, settings.lightStrip.strip.entries[static_cast<size_t>(index)]};
        }
        case MouseJob::KeyAssignment:
            if (settings.keyMode >= 0 && settings.keyMode < settings.keyProfileCount()) {
                const KeyMap& map = settings.keyMaps[static_cast<size_t>(settings.keyMode)];
                if (settings.pendingPosition >= 0 && settings.pendingPosition < static_cast<int>(map.size()))
                    return ButtonAssignment{settings.keyMode, settings.pendingPosition,
                                            map[static_cast<size_t>(settings.pendingPosition)]};
            }
            return StoreJob{job};
        default:
            return StoreJob{job};
    }
}

JobResult runMouseRequest(MouseSettings& settings, const MouseRequest& request) {
    return std::visit([&settings](const auto& r) { return run(settings, r); }, request);
}
