#pragma once
// The settings model of the M41, M43 and M72 mice: the in-memory copy of everything their
// pages show, the read-all that fills it from the device, and the numbered write jobs that
// send changes back. One implementation serves the three families through their descriptor;
// M72Settings, M41Settings and M43Settings only pick the descriptor.
//
// Threads: ReadAll and RunJob run on a job thread while the page is disabled, so the store
// needs no lock. Library callbacks (status change, M41 restart) arrive on library threads;
// they never touch the store there but post to the user-interface thread through the
// injected poster, where the store is updated and the page is told.

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "device/DLLFunctionManager.h"
#include "device/DeviceRecords.h"
#include "keys/FireSlot.h"
#include "keys/KeyAssignment.h"
#include "macros/MacroRecord.h"
#include "platform/Clock.h"
#include "platform/PointerSystem.h"
#include "sessions/mouse/MouseFamilyDescriptor.h"
#include "settings/PointerSettings.h"

using ComboRecord = std::array<uint8_t, 4>;
using KeyMap = std::vector<KeyAssignment>;

// The eight key-switch options of the M72 page, in the order of this enum.
enum class KeySwitchOption : uint8_t {
    BackKeyLightSwitch,
    MiddleKeyModeSwitch,
    DpiKeyModeSwitch,
    DpiPlusKeyModeSwitch,
    DpiMinusKeyModeSwitch,
    BackKeyModeSwitch,
    ForwardKeyModeSwitch,
    FireKeyModeSwitch,
    Count
};
using KeySwitchOptions = std::array<bool, static_cast<size_t>(KeySwitchOption::Count)>;

// What the page typed into a fire slot's boxes; the fire slot jobs read these. `continuous`
// is the slot's continuous setting that the key assignment dialog also reads.
struct FireSlotBoxes {
    std::string count;
    std::string time;
    bool continuous = false;
};

// The M41 light-strip data (light-strip variant only).
struct LightStripData {
    M41Strip strip;                         // 32 entries and the light power flag
    std::array<uint8_t, 8> modeData{};      // effect chosen for each strip mode
    std::array<uint8_t, 3> voiceControl{};  // level, voice enable, test enable
    int currentEntry = 0;                   // the entry the strip editor has selected (job 12)
    // Set by the page with a job 2 after which entries 16 and 21 must follow the current DPI
    // colour; that job rewrites them and clears it.
    bool rewriteDpiEntries = false;
};

// A message the page shows after a job, on the user-interface thread.
enum class JobMessage : uint8_t {
    None,
    NotConnected,    // the descriptor's text ("Connect Error", M43 "*081")
    WrongImageSize,  // the file is not a configuration image of this family
};

// What a job did, for the page to act on once it is back on the user-interface thread.
struct JobResult {
    bool ran = false;           // the number is one of the family's jobs
    bool ok = false;            // every device call of the job succeeded
    bool keepDisabled = false;  // the device restarts: the page stays disabled until it is back
    JobMessage message = JobMessage::None;
    std::vector<KeySwitchOption> deselected;  // job 12: options the page must now deselect
};

// What the M41 reads once the library reports the device back after a restart.
enum class RestartFollowUp : uint8_t { ReportRateOnly, FullRead };

// A device-initiated change, delivered to the page on the user-interface thread.
struct MouseDeviceEvent {
    enum class Kind : uint8_t { KeyModeChanged, DpiLevelChanged, DeviceBack };
    Kind kind;
    RestartFollowUp followUp = RestartFollowUp::FullRead;  // DeviceBack only
};

// Runs a function on the user-interface thread (the app posts a window message).
using PostToUiThread = std::function<void(std::function<void()>)>;
using MouseDeviceEventHandler = std::function<void(const MouseDeviceEvent&)>;

// Where the model finds what it needs besides the device library.
struct MouseSettingsServices {
    platform::Clock* clock = nullptr;    // the M43 wait, the save wait
    PointerSettings* pointer = nullptr;  // reset by every factory reset
    platform::PointerSystem* pointerSystem = nullptr;
    std::filesystem::path programFolder;  // holds the factory files
};

class MouseSettings {
public:
    // The page refreshes its DPI and report-rate controls this long after the device reports
    // a new DPI level, as the mouse needs that time to settle.
    static constexpr uint32_t kDpiRefreshDelayMs = 100;

    MouseSettings(const MouseFamilyDescriptor& descriptor, DLLFunctionManager& manager,
                  MouseSettingsServices services);
    virtual ~MouseSettings();
    MouseSettings(const MouseSettings&) = delete;
    MouseSettings& operator=(const MouseSettings&) = delete;

    // ---- the store (plain data the page reads and sets) ----
    int keyMode = 0;                // active key profile, 0-based
    std::array<KeyMap, 3> keyMaps;  // one per profile the family has
    int keyCount = 0;               // button positions per profile (from the page layout)
    LevelTable levels;              // current level (1-based), level count, levels
    int reportRate = 0;
    BreathLighting lighting;      // mode, speed, brightness (M43: brightness is page-only)
    std::string speedSliderData;  // user data of the speed slider ("RGB" selects rgb flag 0)
    ComboRecord comboRecord2{};   // M72
    ComboRecord comboRecord4{};   // M72
    FireSlots fireSlots{};
    std::array<FireSlotBoxes, 3> fireBoxes;
    int randomTime = 0;      // M72
    MacroList deviceMacros;  // the macros stored in the mouse, in table order
    std::vector<FireMacroBuffer> fireMacros;
    int selectedFireMacro = -1;  // the fire key editor's selection; -1 none
    uint8_t fireTabShown = 0;
    int variant = 0;            // M41 hardware variant: 0, or the light-strip variant
    LightStripData lightStrip;  // M41 light-strip variant

    // Page-level state that the jobs read.
    bool connected = false;
    int pendingDpiLevel = -1;          // 1..7: job 2 also writes that level; -1 count and current only
    int pendingPosition = 0;           // job 3
    std::filesystem::path configPath;  // save, import, reset
    KeySwitchOptions keySwitch{};      // job 12 reads and changes these

    // ---- operations ----
    // Opens the device and reads everything into the store; false when the device did not
    // open or held no configuration (it is then reset from factory file 1).
    bool ReadAll();
    // Runs one write job; numbers the family does not know do nothing.
    JobResult RunJob(int job);
    // The library's status callback: the user changed key mode or DPI level on the mouse.
    static void OnDeviceChange(int* keyMode, int* dpiLevel, void* context);
    // M41 light strip: sends the effect chosen for each strip mode (the page's job 102).
    bool WriteStripModeData();
    // M41: the read that follows a restart once the library reported the device back.
    bool RunRestartFollowUp(RestartFollowUp followUp);
    // M41: true while the page waits for the device to come back after a restart.
    bool waitingForDevice() const { return m_waitingJob.load() != 0; }
    // Reads the lighting part alone (the read-all's step, and the read-back after a refused
    // lighting write); false when the device refused a part.
    bool readLighting();

    // Where device-initiated changes go; set once, before the first ReadAll. Without a poster
    // they are dropped.
    void setUiBridge(PostToUiThread post, MouseDeviceEventHandler handler);

    // ---- helpers for the page ----
    const MouseFamilyDescriptor& descriptor() const { return m_descriptor; }
    DLLFunctionManager& manager() const { return m_manager; }
    Family family() const { return m_descriptor.family; }
    // Key maps the family holds now (M41: by variant).
    int keyProfileCount() const;
    int fireMacroCount() const;
    // The key map of the active profile; null when the key mode names no map the family holds
    // (the light-strip M41 in key mode 2).
    KeyMap* activeKeyMap();
    // The factory file k (1..3) beside the program.
    std::filesystem::path factoryFilePath(int k) const;
    const MouseSettingsServices& services() const { return m_services; }
    // Opens the device with the family's current vendor and product ids.
    bool openDevice() const;

private:
    bool readMacros();  // false when the device refused
    void applyDeviceChange(int newKeyMode, int newDpiLevel);
    void post(std::function<void()> work);
    void throughSession(std::function<void()> work);
    void notify(const MouseDeviceEvent& event);
    // M41: marks the page waiting for the restart that `job` is about to cause; called before
    // the write, as a mouse that restarts at once reports back before the write returns.
    void markRestartWait(int job);
    // M41: after a write that restarts the mouse, (re)registers the reset callback.
    bool listenForRestart();  // false when the library refuses the registration
    // M41: withdraws the wait when the write did not restart the device.
    void cancelRestartWait(int job);
    static void OnDeviceReset(int* status, void* context);

    const MouseFamilyDescriptor& m_descriptor;
    DLLFunctionManager& m_manager;
    MouseSettingsServices m_services;
    std::mutex m_bridgeMutex;
    PostToUiThread m_post;
    MouseDeviceEventHandler m_handler;
    std::atomic<int> m_waitingJob{0};  // M41: the job whose restart the page waits for
};

// Reads a box's text as a decimal number the way the page does: leading blanks, an optional
// sign and digits; anything else ends the number, no digits give 0.
int parseDecimal(const std::string& text);
