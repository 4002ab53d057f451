#pragma once
// The control surface every simulator library exports besides the device contract, for
// tests, demos and the command-line tool. None of these names is part of the contract.
//
//   Sim_SetPresent(0|1)         plug the device out or in (delivered as a device change)
//   Sim_MakeBlank()             erase the configuration: the read call answers E_UNEXPECTED
//   Sim_Reset()                 as if loaded now: state folder (TALVORAN_SIM_STATE) read again,
//                               switches, callbacks and the call log cleared
//   Sim_PressButton(b)          the user presses the DPI (0) or profile (1) button
//   Sim_SetLatency(ms)          time every call takes (default 2 ms)
//   Sim_SetRestartTime(ms)      how long a restarting device stays away (default 300 ms)
//   Sim_FailCall(n)             the n-th call from now fails (0: off)
//   Sim_UnplugAtCall(n)         the device is unplugged as the n-th call from now goes out
//                               (that call fails; it stays away until plugged in; 0: off)
//   Sim_FailExport(name)        every call of that export fails (null or "": off)
//   Sim_HangExport(name)        every call of that export never returns (null or "": off)
//   Sim_GetOverlapCount()       calls made while another thread was inside this library
//   Sim_SetVariant(v)           M41 hardware variant (0 without, 1 with light strip)
//   Sim_GetCallLog(buf, size)   names of the calls so far, one per line; returns the length
//   Sim_ClearCallLog()
//   Sim_SetDeviceChangeHook(h, context)  h(arrived, context) on every presence change

namespace sim {

using DeviceChangeHookFn = void (*)(int arrived, void* context);

using SimSetPresentFn = int(int present);
using SimMakeBlankFn = int();
using SimResetFn = int();
using SimPressButtonFn = int(int button);
using SimSetLatencyFn = int(int milliseconds);
using SimSetRestartTimeFn = int(int milliseconds);
using SimFailCallFn = int(int callNumber);
using SimUnplugAtCallFn = int(int callNumber);
using SimFailExportFn = int(const char* exportName);
using SimHangExportFn = int(const char* exportName);
using SimGetOverlapCountFn = int();
using SimSetVariantFn = int(int variant);
using SimGetCallLogFn = int(char* buffer, int size);
using SimClearCallLogFn = int();
using SimSetDeviceChangeHookFn = int(DeviceChangeHookFn hook, void* context);

}  // namespace sim
