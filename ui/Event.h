#pragma once
#include <cstdint>
#include <string>

#include "ui/Geometry.h"

namespace ui {

class CControlUI;

// Key codes the toolkit reacts to; the values are the Windows virtual-key codes so
// the Win32 host passes them through unchanged.
enum Key : uint32_t {
    kKeyBack = 0x08,
    kKeyTab = 0x09,
    kKeyReturn = 0x0D,
    kKeyEscape = 0x1B,
    kKeySpace = 0x20,
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyDelete = 0x2E,
    kKeyF4 = 0x73,
};

// How many steps the Page keys move in a slider, list, tree or combo.
inline constexpr int kPageStep = 10;

// Modifier state carried with input events.
enum KeyState : uint32_t {
    kStateShift = 0x01,
    kStateControl = 0x02,
    kStateAlt = 0x04,
};

// Input already decoded from the platform, as a control receives it.
enum class EventType {
    MouseMove,
    MouseEnter,
    MouseLeave,
    ButtonDown,
    ButtonUp,
    DblClick,
    RButtonDown,
    RButtonUp,
    ScrollWheel,  // wParam: +1 up, -1 down (one notch)
    KeyDown,      // chKey: virtual key
    KeyUp,
    Char,  // chKey: UTF-32 code point
    SetFocus,
    KillFocus,
    Timer,  // wParam: timer id
};

struct TEventUI {
    EventType Type = EventType::MouseMove;
    CControlUI* pSender = nullptr;
    uint64_t dwTimestamp = 0;
    Point ptMouse;
    uint32_t chKey = 0;
    uint32_t wKeyState = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A named notification from a control (or from code) to the window's listeners.
struct TNotifyUI {
    std::string sType;
    CControlUI* pSender = nullptr;
    uint64_t dwTimestamp = 0;
    Point ptMouse;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Receives a window's notifications.
class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

}  // namespace ui
