// The control surface (sim/SimControl.h), the same in every simulator library.

#include <algorithm>
#include <cstring>

#include "sim/SimControl.h"
#include "sim/exports/ExportHelpers.h"

using sim::device;

// Forwards each control call to the single Device returned by sim::device(), converting C
// arguments to the device's own types: a nonzero present becomes true, button 0 or 1 becomes Dpi
// or Profile, and a null export name becomes an empty string. Most calls return 0 and report
// nothing more. Sim_PressButton rejects any other button with kFailure, Sim_GetOverlapCount
// returns the count, and Sim_GetCallLog returns the log length. The static_asserts at the end tie
// seven exports to the function types in SimControl.h, so a changed signature stops the build.
SIM_EXPORT int Sim_SetPresent(int present) {
    device().setPresent(present != 0);
    return 0;
}

SIM_EXPORT int Sim_MakeBlank() {
    device().makeBlank();
    return 0;
}

SIM_EXPORT int Sim_Reset() {
    device().reset();
    return 0;
}

SIM_EXPORT int Sim_PressButton(int button) {
    if (button != 0 && button != 1)
        return sim::kFailure;
    device().pressButton(button == 0 ? sim::Button::Dpi : sim::Button::Profile);
    return 0;
}

SIM_EXPORT int Sim_SetLatency(int milliseconds) {
    device().setLatency(milliseconds);
    return 0;
}

SIM_EXPORT int Sim_SetRestartTime(int milliseconds) {
    device().setRestartTime(milliseconds);
    return 0;
}

SIM_EXPORT int Sim_FailCall(int callNumber) {
    device().failCall(callNumber);
    return 0;
}

SIM_EXPORT int Sim_UnplugAtCall(int callNumber) {
    device().unplugAtCall(callNumber);
    return 0;
}

SIM_EXPORT int Sim_FailExport(const char* exportName) {
    device().failExport(exportName ? exportName : "");
    return 0;
}

SIM_EXPORT int Sim_HangExport(const char* exportName) {
    device().hangExport(exportName ? exportName : "");
    return 0;
}

SIM_EXPORT int Sim_GetOverlapCount() {
    return static_cast<int>(device().overlaps());
}

SIM_EXPORT int Sim_SetVariant(int variant) {
    device().setVariant(variant);
    return 0;
}

SIM_EXPORT int Sim_GetCallLog(char* buffer, int size) {
    const std::string log = device().callLog();
    if (buffer && size > 0) {
        // Copies at most size - 1 bytes and always writes the terminator, so a short buffer
        // receives a truncated log. The return is still the full length, which lets a caller
        // detect truncation. Example: a 10-byte log with size 4 copies 3 bytes plus the terminator
        // and returns 10.
        const size_t copied = std::min(log.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, log.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(log.size());
}

SIM_EXPORT int Sim_ClearCallLog() {
    device().clearCallLog();
    return 0;
}

SIM_EXPORT int Sim_SetDeviceChangeHook(sim::DeviceChangeHookFn hook, void* context) {
    device().setDeviceChangeHook(hook, context);
    return 0;
}

static_assert(std::is_same_v<decltype(Sim_SetPresent), sim::SimSetPresentFn>);
static_assert(std::is_same_v<decltype(Sim_Reset), sim::SimResetFn>);
static_assert(std::is_same_v<decltype(Sim_UnplugAtCall), sim::SimUnplugAtCallFn>);
static_assert(std::is_same_v<decltype(Sim_HangExport), sim::SimHangExportFn>);
static_assert(std::is_same_v<decltype(Sim_GetOverlapCount), sim::SimGetOverlapCountFn>);
static_assert(std::is_same_v<decltype(Sim_GetCallLog), sim::SimGetCallLogFn>);
static_assert(std::is_same_v<decltype(Sim_SetDeviceChangeHook), sim::SimSetDeviceChangeHookFn>);
