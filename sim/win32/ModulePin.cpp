/*
 * Pins the module containing pinThisModule, located by that function's own address, so unloading
 * it later leaves it loaded.
 */
#include "sim/win32/ModulePin.h"

#include <windows.h>

namespace sim {

void pinThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&pinThisModule), &module);
}

}  // namespace sim
