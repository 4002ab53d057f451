/*
 * Creates each encoding-A mouse family's settings store on first use and routes a family value to
 * its store through a constant table of accessor functions. The stores are heap objects that
 * nothing here deletes, so the references handed out stay valid until the process ends.
 */
#include "sessions/mouse/FamilySettings.h"

#include "device/FamilyTable.h"

// The stores live as long as the process, like the libraries they talk to.

M72Settings& M72Settings::Instance() {
    // The pointer is never deleted, so no destructor runs at exit; initialisation of the local
    // static happens once, on the first call.
    static M72Settings* settings = new M72Settings(DLLFunctionManager::GetInstance());
    return *settings;
}

M41Settings& M41Settings::Instance() {
    static M41Settings* settings = new M41Settings(DLLFunctionManager::GetInstance());
    return *settings;
}

M43Settings& M43Settings::Instance() {
    static M43Settings* settings = new M43Settings(DLLFunctionManager::GetInstance());
    return *settings;
}

namespace {

struct MouseStoreEntry {
    Family family;
    // A plain function pointer, so the capture-free lambdas below convert to it and the table can
    // be constexpr.
    MouseSettings& (*instance)();
};
constexpr FamilyTable<MouseStoreEntry> kMouseStores(
    kFourByteMice, {
                       {Family::M41, []() -> MouseSettings& { return M41Settings::Instance(); }},
                       {Family::M43, []() -> MouseSettings& { return M43Settings::Instance(); }},
                       {Family::M72, []() -> MouseSettings& { return M72Settings::Instance(); }},
                   });

}  // namespace

// The lookup and the accessor call both happen here, so the family's store is created by the first
// request for that family.
MouseSettings& mouseSettings(Family family) {
    return kMouseStores[family].instance();
}
