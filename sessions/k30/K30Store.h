#pragma once
// The K30 keyboard store, one per process: both profiles' key maps ("KB_%02X") and FN-layer
// maps ("FN_1" .. "FN_12"), their lighting, the six macro slots and sixteen combinations the
// keys point at, and the keyboard's macro library. It moves whole profile images (216 bytes)
// and device images (2048 bytes) between itself, the device and files.
//
// Threads: ReadAll, RunJob, importImage and exportImage run on a job thread while the page
// is disabled and its busy animation runs; the table operations run on the user-interface
// thread. The store has no lock: the page never touches it while a job runs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/DLLFunctionManager.h"
#include "keys/KeyboardKeyRecord.h"
#include "macros/MacroRecord.h"
#include "macros/MacroRoom.h"
#include "macros/MacroRoot.h"
#include "platform/Clock.h"

// Control name -> key record, in ascending name order.
using KeyboardKeyMap = std::map<std::string, KeyboardKeyRecord>;

// One entry of the combination table: what the key shows and the value the keyboard plays.
struct KeyboardCombination {
    std::string text;
    uint16_t value = 0;
};

// What an image transfer did; the page shows the text of anything but Done and Unreadable.
enum class K30FileResult : uint8_t {
    Done,
    Unreadable,      // the file could not be read: nothing happens
    WrongSize,       // not a 2048-byte image: "*800", the device is untouched
    NotConnected,    // the keyboard did not open: "*081"
    TransferFailed,  // the keyboard refused the transfer: "*083"
};
// The text id a page shows for a result; empty for Done and Unreadable.
const char* textIdOf(K30FileResult result);

struct K30StoreServices {
    platform::Clock* clock = nullptr;     // the wait after a transfer
    std::filesystem::path programFolder;  // holds "DefaultData_1.bin"
    MacroStorage macroStorage;            // where "MacroKeyBoardData_M20.hex" is found
};

class K30Store {
public:
    static constexpr const char* kDefaultDataFile = "DefaultData_1.bin";
    static constexpr const char* kMacroFile = "MacroKeyBoardData_M20.hex";
    static constexpr size_t kImageSize = 2048;
    static constexpr size_t kProfileImageSize = 216;
    static constexpr size_t kMacroEventBytes = 144;
    static constexpr int kFnKeys = 12;
    static constexpr uint32_t kTransferSettleMs = 100;

    K30Store(DLLFunctionManager& manager, K30StoreServices services = {});

    // The process's keyboard store, bound to the process's libraries.
    static K30Store& Instance();

    // ---- the store ----
    int keyCount = 0;  // key buttons of the page (KB_00 .. KB_<keyCount - 1>)
    int currentProfile = 0;
    std::array<KeyboardKeyMap, 2> keyMaps;
    std::array<KeyboardKeyMap, 2> fnMaps;
    std::array<std::array<uint8_t, 4>, 2> lighting{};  // type, speed, brightness, sync
    MacroList macroSlots;                              // at most six; slot = position
    std::vector<KeyboardCombination> combinations;     // at most sixteen; entry = position
    MacroList macroLibrary;                            // the keyboard macro manager's list
    bool connected = false;

    // ---- operations ----
    // Fills both profiles' key and FN maps from the default-data file in the program folder
    // and loads the macro library. False when the default-data file could not be read.
    bool loadDefaults();
    // Opens the keyboard and reads both profiles, lighting and the active profile. True when
    // everything was read; `connected` says whether the keyboard opened and gave both key
    // profiles (without them the write-all refuses: it would overwrite keys it never read).
    bool ReadAll();
    // Writes everything: profiles, active profile, macro slots, lighting, then reloads.
    // NotConnected when the keyboard did not open, TransferFailed when any write or the
    // reload was refused (what the keyboard held is written back, so no later reload plays
    // part of it), or when a macro slot a key plays is still unreadable or the keyboard's
    // image could not be read first (nothing is written then).
    K30FileResult RunJob();
    // Writes a device image from a file and reads the keyboard back.
    K30FileResult importImage(const std::filesystem::path& file);
    // Makes `profile` the active one (the tray's and the automatic switch). Refused while a
    // refused write left parts on the keyboard that could not be taken back: the reload
    // would make the keyboard play them.
    bool switchProfile(int profile);
    // Window thread, while no job holds the store: edits made in the program since the keyboard
    // was last read or written (keys, FN keys, lighting, the macros keys play) that it does
    // not hold yet. False before the first complete read: nothing could be written then.
    bool holdsUnwrittenChanges() const;
    // After a replug, when the user keeps the edits: opens the keyboard without reading it,
    // so the page takes the next edit and the write-all sends them all. False when it did
    // not open.
    bool reconnectKeepingChanges();
    // The write-all for those edits; true when the keyboard took them.
    bool writeUnwrittenChanges() { return RunJob() == K30FileResult::Done; }
    // The page's reset: imports the default-data file.
    K30FileResult resetToDefaults() { return importImage(defaultDataPath()); }
    // Saves the keyboard's device image to a file (exactly 2048 bytes).
    K30FileResult exportImage(const std::filesystem::path& file);

    // ---- tables (the keyboard key dialog) ----
    // The slot of the macro named like `macro`, added when missing and a slot is free.
    // Nothing when all six are taken or its stream is longer than a slot's 144 bytes.
    std::optional<int> findOrAddMacro(const MacroRecord& macro);
    // Whether findOrAddMacro would give `macro` a slot, and how many slots the others take.
    MacroRoom macroRoomFor(const MacroRecord& macro) const;
    // The entry with this text, added when missing and an entry is free.
    std::optional<int> findOrAddCombination(const std::string& text, uint16_t value);
    // Assigns slots and entries anew from the keys that use them: profile 0 keys, profile 1
    // keys, profile 0 FN keys, profile 1 FN keys, each in ascending name order. A combination
    // key finds its entry by its display text and keeps the value it had before.
    void rebuildTables();
    // Makes `key` the combination `text` / `value` as entry 0 of an emptied table, then
    // rebuilds both tables; every other combination key keeps its value under a new entry.
    void enterCombination(KeyboardKeyRecord& key, const std::string& text, uint16_t value);

    // ---- helpers ----
    static std::string keyName(int index);  // "KB_%02X"
    static std::string fnName(int index);   // "FN_1" for index 0
    std::filesystem::path defaultDataPath() const;
    DLLFunctionManager& manager() const { return m_manager; }

private:
    bool openDevice() const;
    void applyProfileImage(int profile, const std::array<uint8_t, kProfileImageSize>& image);
    bool classify(KeyboardKeyRecord& key, uint8_t code, const std::array<uint8_t, kProfileImageSize>& image);
    std::array<uint8_t, kProfileImageSize> profileImage(int profile) const;
    void refreshMacroSlots();
    bool writeMacroSlots() const;
    static bool isMacroSlotCode(uint32_t code);
    // Reads macro slot `slot` into `key` (and the slot table); false when the keyboard refused.
    bool takeMacroFromSlot(KeyboardKeyRecord& key, int slot);
    // Reads again the slots of keys that point at a macro slot without a macro; false when one
    // stays unreadable or finds no room in the table.
    bool resolveUnreadMacroKeys();
    void rebuildFrom(const std::vector<KeyboardCombination>& oldCombinations);
    // The keyboard keeps written parts aside until a reload, and any later reload makes it
    // play them. Before a write the image it holds is kept; after a refusal it is written
    // back, so nothing of the refused write is left to play. False when it could not be read.
    bool holdImage();
    void takeBackStagedWrites();
    // What a write-all would send of the store, compared to tell unwritten edits.
    std::vector<uint8_t> writtenForm() const;
    // The store now equals what the keyboard holds.
    void markWritten() { m_writtenForm = writtenForm(); }

    // Thread: these two only on the keyboard's device thread.
    std::vector<uint8_t> m_heldImage;  // what the keyboard held before the last write
    bool m_stagedLeft = false;         // a refused write's parts are still staged

    DLLFunctionManager& m_manager;
    K30StoreServices m_services;
    bool m_macroReadFailed = false;      // the last read-all met a macro slot it could not read
    bool m_profilesUnread = false;       // the last read-all did not get both key profiles
    std::vector<uint8_t> m_writtenForm;  // the store as the keyboard held it last; empty: never read
};

// The text of a combination value: modifiers as "Ctrl+", "Shift+", "Alt+", "Win+" and the
// key's name, or two key names joined by "+".
std::string keyboardCombinationText(uint8_t first, uint8_t second);
