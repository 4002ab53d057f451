#pragma once
// The single place that knows the six device libraries: it loads them in the fixed family
// order, binds every export of their lists by exact name, and offers wrapper operations that
// move one group of settings between a settings store and a library.
//
// Calls through an empty slot (library or export missing) fail with kEmptySlot and write
// nothing. Wrappers return true for success and never throw.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "device/DeviceRecords.h"
#include "device/DriverDeviceCode.h"
#include "device/ExportTable.h"
#include "device/FamilyRegistry.h"
#include "platform/LibraryLoader.h"

class DLLFunctionManager {
public:
    // The result of a call through an empty slot.
    static constexpr int kEmptySlot = -1;

    // The process's manager, created on first use with the libraries beside the program and
    // never destroyed.
    static DLLFunctionManager& GetInstance();

    // Loads every library through `loader` and binds the slots. Used by GetInstance and by
    // tests that point the manager at another folder.
    explicit DLLFunctionManager(platform::LibraryLoader& loader);
    ~DLLFunctionManager();
    DLLFunctionManager(const DLLFunctionManager&) = delete;
    DLLFunctionManager& operator=(const DLLFunctionManager&) = delete;

    bool hasLibrary(Family family) const { return m_libraries[index(family)] != nullptr; }
    // The bound address of a slot, or nullptr.
    void* slot(Family family, int slotIndex) const;

    // Direct calls with the shape of the export list. Example:
    //   mgr.mouse<contract::MouseExport::InitMCUDevice>(Family::M72, vid, pid, flag)
    template <contract::K30Export E, typename... Args>
    int k30(Args... args) const {
        return callAs<typename contract::K30Shape<E>::type>(Family::K30, static_cast<int>(E), args...);
    }
    template <contract::M20Export E, typename... Args>
    int m20(Family family, Args... args) const {
        return callAs<typename contract::M20Shape<E>::type>(family, static_cast<int>(E), args...);
    }
    template <contract::MouseExport E, typename... Args>
    int mouse(Family family, Args... args) const {
        return callAs<typename contract::MouseShape<E>::type>(family, static_cast<int>(E), args...);
    }
    // A call with an explicit shape, for the exports whose shape differs by family.
    template <typename Fn, typename... Args>
    int callAs(Family family, int slotIndex, Args... args) const {
        static_assert(std::is_function_v<Fn>, "this export's shape differs by family: use callAs<Fn>");
        void* address = slot(family, slotIndex);
        if (!address)
            return kEmptySlot;
        return reinterpret_cast<Fn*>(address)(args...);
    }

    // Opens a family's device with the registry's vendor id and the given product id.
    // `fireMacroFlag` is for M41, M43, M72; `driverCode` is the M20_Driver device code, by
    // default the one its settings model published.
    int open(Family family, uint16_t productId, int fireMacroFlag = 0,
             const DriverCode& driverCode = driverDeviceCode()) const;

    // ---- K30 ----
    // Lighting record of profile `mode` (0 or 1); the library fills the four bytes.
    bool readK30Lighting(int mode, std::array<uint8_t, 4>& record) const;
    // Always true: the keyboard does not report a lighting write.
    bool writeK30Lighting(int mode, const std::array<uint8_t, 4>& record) const;
    // Writes slot 0, 1, ... from the table; -1 from the library stops with false. Any other
    // failing slot also makes the result false, but the later slots are still written.
    bool writeK30Macros(const std::vector<K30Macro>& slots) const;
    bool readK30Macro(int slot, K30Macro& macro) const;
    bool readK30Profile(int profile, std::array<uint8_t, 216>& image) const;
    bool writeK30Profile(int profile, const std::array<uint8_t, 216>& image) const;

    // ---- M20 and M20_Driver (family is one of the two) ----
    bool commitM20(Family family) const;
    bool readM20Fire(Family family, int& countCode, int& time) const;
    bool writeM20Fire(Family family, int countCode, int time) const;
    bool readM20Lighting(M20Lighting& lighting) const;
    bool writeM20Lighting(const M20Lighting& lighting) const;
    bool readM20PressTypes(std::array<int, 3>& pressTypes) const;
    bool writeM20PressTypes(const std::array<int, 3>& pressTypes) const;
    bool readM20KeyMode(Family family, int& keyMode) const;
    bool writeM20KeyMode(Family family, int keyMode) const;
    bool writeDriverLighting(const std::array<uint8_t, 4>& record) const;
    // Both profile tables, keys 0..keyCount-1; a read stops a table at its first failure.
    bool readM20KeyTables(Family family, int keyCount, std::array<std::vector<KeyBytes3>, 2>& tables) const;
    // Writes every key of both tables, continuing after failures.
    bool writeM20KeyTables(Family family, const std::array<std::vector<KeyBytes3>, 2>& tables) const;
    bool readM20Levels(Family family, M20LevelTable& levels) const;
    // Stops at the first failing call.
    bool writeM20Levels(Family family, const M20LevelTable& levels) const;
    bool readM20FireBuffer(int key, M20FireBuffer& buffer) const;
    // True without a call when `buffer` is null (the key has no record).
    bool writeM20FireBuffer(int key, const M20FireBuffer* buffer) const;
    // Reads the macro at `address`; keeps the bytes its header counts (M20: one-byte length + 2,
    // M20_Driver: 16-bit length + 3).
    bool readM20Macro(Family family, int address, DeviceMacro& macro) const;
    // Writes the macro at `address`; the device gives the caller no result.
    void writeM20Macro(Family family, int address, const DeviceMacro& macro) const;

    // ---- M41, M43 and M72 (family is one of the three) ----
    bool readKeyMode(Family family, int& keyMode) const;
    bool writeKeyMode(Family family, int keyMode) const;
    bool readReportRate(Family family, int& rate) const;
    bool writeReportRate(Family family, int rate) const;
    bool readLevels(Family family, LevelTable& table) const;
    // Writes current level and count; for `level` 1..7 also that level's value and colour.
    bool writeLevels(Family family, const LevelTable& table, int level) const;
    // False without a call when `record` is null.
    bool writeKeyAssignment(Family family, int profile, int key, const KeyBytes* record) const;
    // Keys 0..keyCount-1 of one profile (0-based); stops at the first failure.
    bool readKeyAssignments(Family family, int profile, int keyCount, std::vector<KeyBytes>& records) const;
    bool readMacros(Family family, std::vector<DeviceMacro>& macros) const;
    // What one macro may hold as the macro writes pass it to a family's library: its event
    // bytes (a longer macro is refused or would be cut) and the UTF-16 units of its name
    // (a longer name is cut).
    static size_t macroDataLimit(Family family);
    static size_t macroNameUnits(Family family);
    // Index -1 appends.
    bool writeMacro(Family family, int index, const DeviceMacro& macro) const;
    bool deleteMacro(Family family, int position) const;
    bool renameMacro(Family family, int deviceIndex, std::u16string_view name) const;
    bool readFireSlot(Family family, int slot, int& countCode, int& time) const;
    bool writeFireSlot(Family family, int slot, int countCode, int time) const;
    bool readFireMacro(Family family, int index, FireMacroBuffer& buffer) const;
    bool writeFireMacro(Family family, int index, const FireMacroBuffer& buffer) const;
    // Rate, then mode: on the M72 and M43 the mode only when the rate read succeeded, on the
    // M41 always, followed by the 32 light-strip entries and the light power when `strip` is
    // given. `lightingKind` is the M72 speed slider's user data: "RGB" (any case) selects the
    // rgb flag 0.
    bool readBreathLighting(Family family, BreathLighting& lighting, std::string_view lightingKind = {},
                            M41Strip* strip = nullptr) const;
    bool writeBreathLighting(Family family, const BreathLighting& lighting,
                             std::string_view lightingKind = {}) const;
    bool readStripEntry(int index, std::array<uint8_t, 3>& entry) const;
    bool writeStripEntry(int index, const std::array<uint8_t, 3>& entry) const;
    bool readLedPower(int& power) const;
    // Combination records 2 and 4 of the M72.
    bool readComboKeys(std::array<uint8_t, 4>& record2, std::array<uint8_t, 4>& record4) const;
    bool writeComboKeys(const std::array<uint8_t, 4>& record2, const std::array<uint8_t, 4>& record4) const;

private:
    static int index(Family family) { return static_cast<int>(family); }

    std::array<std::unique_ptr<platform::Library>, 6> m_libraries;
    std::array<std::vector<void*>, 6> m_slots;
};
