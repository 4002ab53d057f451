#pragma once
#include "ui/win32/WinApi.h"

namespace ui {
class CPaintManagerUI;
}

namespace ui::win32 {

// A question the acceptance suite asks a running window from outside the process: where a
// named control is and what it shows. The cross-process accessibility walk answers the
// same but costs one call per property of every control; this is one message.
//
// The asker sends WM_COPYDATA with dwData kProbeRequest, the control's skin name (UTF-8) as
// data and its own window in wParam; "name#N" asks for the N-th item (from 0) of that list or
// tree, whose rows have no names. The window answers, before the send returns, with a
// WM_COPYDATA of dwData kProbeAnswer to that window holding one UTF-8 line:
//   "left top width height states<TAB>name<TAB>value"
// (screen pixels; states are the ui::AccessibleState bits), and returns 1; 0 when no control
// has that name. The name "?controls" answers every shown, enabled control a user can work
// as records "role left top width height states skin-name" separated by tabs (the soak run
// picks among them). The name "#objects" asks instead for the process's live GDI and USER objects:
//   "<gdi objects> <user objects> 0 0 0<TAB>objects<TAB>"
// (what Windows counts; Wine counts neither, so there the GDI handle table is walked and the
// process's windows, message-only ones included, are counted as its USER objects). Windows
// answer only when the environment variable TALVORAN_TEST_PROBE is set, so a shipped program
// ignores the message.
inline constexpr ULONG_PTR kProbeRequest = 0x54565051;  // "TVPQ"
inline constexpr ULONG_PTR kProbeAnswer = 0x54565041;   // "TVPA"
inline constexpr const wchar_t* kProbeVariable = L"TALVORAN_TEST_PROBE";

bool ProbeEnabled();
// Handles one request for `window`; false when the message is not a probe request.
bool AnswerProbe(HWND window, CPaintManagerUI& manager, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace ui::win32
