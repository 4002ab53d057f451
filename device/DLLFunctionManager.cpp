/*
 * Loads each family's library in the registry's order into a per-family table of export addresses
 * that every later call reads. The constructor alone fills m_libraries and m_slots, indexed by the
 * Family value, so a missing library or export leaves a null slot and any call through it returns
 * kEmptySlot. open picks the argument list each family's open export takes.
 */
#include "device/DLLFunctionManager.h"

#include "device/ExportLists.h"

using contract::K30Export;
using contract::M20Export;
using contract::MouseExport;

// Function-local static initialisation runs the lambda once, even with concurrent first callers;
// the loader and manager are both released from ownership so neither is destroyed at exit.
DLLFunctionManager& DLLFunctionManager::GetInstance() {
    // Created once and deliberately never destroyed: the libraries stay loaded until the
    // process ends, and library threads may still call back late during shutdown.
    static DLLFunctionManager* instance = [] {
        static platform::LibraryLoader* loader =
            platform::makeFolderLibraryLoader(platform::programFolder()).release();
        return new DLLFunctionManager(*loader);
    }();
    return *instance;
}

DLLFunctionManager::DLLFunctionManager(platform::LibraryLoader& loader) {
    // Every family in the fixed order; a missing library or name leaves its slots empty and
    // loading goes on.
    for (const FamilyInfo& info : kFamilies) {
        const int family = index(info.family);
        m_libraries[family] = loader.load(info.libraryName);
        // Sized even when the library failed to load, so slot keeps its bounds check and returns
        // null for every index.
        m_slots[family].assign(static_cast<size_t>(contract::slotCount(info.family)), nullptr);
        if (!m_libraries[family])
            continue;
        for (int slotIndex = 0; slotIndex < contract::slotCount(info.family); ++slotIndex) {
            const std::string name = contract::exportName(info.family, slotIndex);
            if (!name.empty())
                m_slots[family][slotIndex] = m_libraries[family]->symbol(name.c_str());
        }
    }
}

DLLFunctionManager::~DLLFunctionManager() = default;

// Any index outside the family's table, such as -1, gives nullptr instead of reading out of
// bounds.
void* DLLFunctionManager::slot(Family family, int slotIndex) const {
    const std::vector<void*>& slots = m_slots[index(family)];
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots.size()))
        return nullptr;
    return slots[slotIndex];
}

int DLLFunctionManager::open(Family family, uint16_t productId, int fireMacroFlag,
                             const DriverCode& driverCode) const {
    switch (family) {
        case Family::K30:
            return k30<K30Export::InitMCUDevice>(int{VendorId}, int{productId});
        case Family::M20:
            return callAs<contract::FnOpen>(family, static_cast<int>(M20Export::InitMCUDevice), int{VendorId},
                                            int{productId});
        case Family::M20_Driver:
            return callAs<contract::FnOpenDriver>(family, static_cast<int>(M20Export::InitMCUDevice),
                                                  int{VendorId}, int{productId}, driverCode[0], driverCode[1],
                                                  driverCode[2], driverCode[3]);
        case Family::M41:
        case Family::M43:
        case Family::M72:
            return mouse<MouseExport::InitMCUDevice>(family, int{VendorId}, int{productId}, fireMacroFlag);
    }
    // Reached only for a Family value that none of the cases name.
    return kEmptySlot;
}
