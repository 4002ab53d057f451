#pragma once
// The settings model of the M20 and M20_Driver mice: the in-memory copy of everything their
// pages show, the read-all that fills it, the direct writes a page makes as the user changes
// something, and the six jobs (commit, configuration files, factory resets). One
// implementation serves both families through M20FamilyTraits; the driver keeps its level
// and lighting in the DriverLedCpiRecord instead of the lighting fields.
//
// Threads:
// - The page changes the plain fields on the user-interface thread and then calls a direct
//   write (writeKeyMode, writeSensitivity, ...). The write takes a copy of what it sends and
//   queues it on the family's DeviceWriter, so the window never waits for the device. Writes
//   reach the device in the order they were asked for.
// - ReadAll and RunJob run on a job thread while the page is disabled. Both first wait until
//   the writer has drained, so they never interleave with a queued write.
// - The status callback (M20 only) arrives on a library thread; the model posts it to the
//   user-interface thread through the injected bridge and only there changes the store.

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>

#include "device/DLLFunctionManager.h"
#include "device/DeviceRecords.h"
#include "keys/KeyAssignment.h"
#include "keys/PressTypes.h"
#include "macros/PackedMacroDeviceSync.h"
#include "platform/Clock.h"
#include "platform/PointerSystem.h"
#include "sessions/core/DeviceWriter.h"
#include "sessions/m20/DriverLedCpiRecord.h"
#include "sessions/m20/M20FamilyTraits.h"
#include "settings/PointerSettings.h"

// Something a page shows after a job, on the user-interface thread.
enum class M20JobMessage : uint8_t {
    None,
    WrongImageSize,  // the file is not a configuration image of this family: text "*800"
};

struct M20JobResult {
    bool ran = false;  // the number is one of the six jobs
    bool ok = false;   // the job did what it was asked
    M20JobMessage message = M20JobMessage::None;
    // A file the job had to write and could not (the M20_Driver record, a saved image): the
    // page names it with the reason. Empty when every file was written.
    std::filesystem::path unsavedFile;
    std::error_code fileError;
};

// A change the user made on the mouse itself, delivered on the user-interface thread.
enum class M20DeviceEvent : uint8_t {
    KeyModeChanged,  // refresh the profile tabs and the key grid
    LevelChanged,    // refresh the sensitivity controls after kLevelRefreshDelayMs (a timer)
    // The mouse refused a lighting write: the store holds what it kept (read back); the page
    // shows the failure text and then that lighting.
    LightingRefused,
};

using M20PostToUiThread = std::function<void(std::function<void()>)>;
using M20DeviceEventHandler = std::function<void(M20DeviceEvent)>;

// Where the model finds what it needs besides the device library.
struct M20SettingsServices {
    platform::Clock* clock = nullptr;    // the waits after saving and importing, the retries
    PointerSettings* pointer = nullptr;  // reset by every factory reset
    platform::PointerSystem* pointerSystem = nullptr;
    std::filesystem::path programFolder;  // the factory files; the driver record's fallback
    std::filesystem::path macroFolder;    // where the driver record is kept (MacroRoot)
    PressTypes* pressTypes = nullptr;     // the process's press types
};

class M20Settings {
public:
    // The mouse needs this long after reporting a new level before the page reads it back.
    static constexpr uint32_t kLevelRefreshDelayMs = 100;
    // The fire count code of continuous fire.
    static constexpr int kContinuousFire = 255;
    // How often a job reads the device back after writing an image, and how far apart.
    static constexpr int kReadBackTries = 21;
    static constexpr uint32_t kReadBackIntervalMs = 500;

    M20Settings(Family family, DLLFunctionManager& manager, M20SettingsServices services = {});
    ~M20Settings();
    M20Settings(const M20Settings&) = delete;
    M20Settings& operator=(const M20Settings&) = delete;

    // The process's store of `family` (M20 or M20_Driver), bound to the process's libraries.
    static M20Settings& Instance(Family family);

    // ---- the store (plain data the page reads and sets on the user-interface thread) ----
    int keyMode = 0;                           // active key profile, 0 or 1
    int keyCount = 0;                          // button positions per profile, from the page layout
    PackedMacroDeviceSync::KeyLists keyLists;  // profile 1 and profile 2
    M20LevelTable levels;                      // count, current level from 0, seven levels
    int fireCountCode = 0;                     // shots - 1; kContinuousFire
    int fireTime = 0;
    M20Lighting lighting;                          // M20 only
    std::array<M20FireBuffer, 10> fireBuffers{};   // M20 only; the fire key editor's
    DriverCode driverRecord = kDefaultDriverCode;  // M20_Driver only
    bool connected = false;
    std::filesystem::path configPath;  // the file of a save (job 2) or import (job 3)

    // ---- read and jobs (job thread) ----
    // Opens the device and reads everything; false when it did not open or held no
    // configuration (a blank device is then reset from factory file 1 by itself).
    bool ReadAll();
    // 0 commit, 1 factory reset 1, 2 save, 3 import, 4 and 5 factory resets 2 and 3.
    M20JobResult RunJob(int job);
    // The library's status callback (M20): key mode or level changed on the mouse.
    static void OnDeviceChange(int* keyMode, int* level, void* context);
    // Where device changes go; set once before the first ReadAll. Without it they are dropped.
    void setUiBridge(M20PostToUiThread post, M20DeviceEventHandler handler);

    // ---- direct writes (user-interface thread; they return at once) ----
    void writeKeyMode();
    void writeKeyLists();     // every position of both lists
    void writeSensitivity();  // count, current level, the seven levels; stops at a failure
    void writeFire();         // fire count code and time
    void writeLighting();     // M20: the lighting group; the driver sends nothing
    void writePressTypes();   // M20: the three press types; the driver's live in the page

    // ---- what a page change means (they change the store, then write) ----
    // The level the user picked as current (from 0).
    void chooseCurrentLevel(int level);
    // A new level count: the last level becomes current; the whole sensitivity group is sent.
    void chooseLevelCount(int count);
    // Driver lighting: only the record changes; job 0 sends it.
    void setDriverLedMode(int mode);
    void setDriverLightsOff(bool off);

    // Changes the mouse keeps aside until the commit (every direct write, the driver's
    // record) made since the last commit or read. User-interface thread.
    bool holdsUnwrittenChanges() const { return m_changes.load() != m_committedChanges.load(); }
    // The commit for them (job 0); true when the mouse took them.
    bool writeUnwrittenChanges() { return RunJob(0).ok; }
    // The mouse went away: what it kept aside is gone with it.
    void forgetUnwrittenChanges() { m_committedChanges = m_changes.load(); }

    // ---- helpers ----
    Family family() const { return m_traits.family; }
    const M20FamilyTraits& traits() const { return m_traits; }
    DLLFunctionManager& manager() const { return m_manager; }
    const M20SettingsServices& services() const { return m_services; }
    PressTypes& pressTypes() { return *m_services.pressTypes; }
    // The family's macros on the device; the macro pages and the key dialog use it.
    PackedMacroDeviceSync& macroSync() { return m_macroSync; }
    // Waits until every queued direct write has reached the device (job threads, tests).
    void drainWrites() { m_writer.drain(); }
    size_t pendingWrites() const { return m_writer.pending(); }
    // Queues other device work of the family (the fire key editor's writes, which the mouse
    // keeps without a commit) behind the writes.
    void postDeviceWork(std::function<void()> work) { m_writer.post(std::move(work)); }
    std::filesystem::path factoryFilePath(int k) const;
    // Opens the device (the driver with its record as device code).
    bool openDevice() const;
    // Reads the driver record's file (at page initialisation).
    void loadDriverRecord();

private:
    bool readAllOnce();
    void applyDeviceChange(int newKeyMode, int newLevel);
    bool commit();
    bool save();
    // Writes the M20_Driver record beside the macros; a failure is kept for the job's result
    // (every later commit writes the record again).
    void keepDriverRecord();
    std::filesystem::path m_unsavedFile;
    std::error_code m_fileError;
    M20JobResult importImage(const std::filesystem::path& file, int sourceFlag);
    M20JobResult resetFromFactoryFile(int k);
    void post(std::function<void()> write);
    void postToUi(std::function<void()> work);

    const M20FamilyTraits& m_traits;
    DLLFunctionManager& m_manager;
    M20SettingsServices m_services;
    std::mutex m_bridgeMutex;
    M20PostToUiThread m_post;
    M20DeviceEventHandler m_handler;
    bool m_readingBack = false;  // a job's read-back: a blank device is not reset again
    // Changes made on the user-interface thread, and how many of them the mouse holds for
    // good (set on the device thread by a commit or a read that saw them).
    std::atomic<uint64_t> m_changes = 0;
    std::atomic<uint64_t> m_committedChanges = 0;
    PackedMacroDeviceSync m_macroSync;
    // Last member: it is destroyed first, after running what is queued, while the rest of
    // the model (and the macro sync its writes use) still exists.
    DeviceWriter m_writer;
};
