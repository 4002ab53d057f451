#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Low-level keyboard and mouse input of the whole desktop, as the system's low-level hooks
// (WH_KEYBOARD_LL, WH_MOUSE_LL) see it. Macro recording and key capture use it.
//
// Contract: handlers run on the thread that installed the hook, while that thread pumps
// messages. A handler must be quick and only note the event (append to a list, update a
// label): the system drops hooks that answer late. Every event is passed on to the next hook
// and the focused window; nothing is ever swallowed. Several hooks may be installed at once
// (a recording page and a key dialog); each receives every event, in installation order.

// The window-message numbers a hook reports, as Windows numbers them.
namespace input_message {
inline constexpr uint32_t kKeyDown = 0x0100;
inline constexpr uint32_t kKeyUp = 0x0101;
inline constexpr uint32_t kSysKeyDown = 0x0104;
inline constexpr uint32_t kSysKeyUp = 0x0105;
inline constexpr uint32_t kMouseMove = 0x0200;
inline constexpr uint32_t kLButtonDown = 0x0201;
inline constexpr uint32_t kLButtonUp = 0x0202;
inline constexpr uint32_t kRButtonDown = 0x0204;
inline constexpr uint32_t kRButtonUp = 0x0205;
inline constexpr uint32_t kMButtonDown = 0x0207;
inline constexpr uint32_t kMButtonUp = 0x0208;
inline constexpr uint32_t kMouseWheel = 0x020A;
inline constexpr uint32_t kXButtonDown = 0x020B;
inline constexpr uint32_t kXButtonUp = 0x020C;
}  // namespace input_message

struct KeyboardInput {
    uint32_t message = 0;   // kKeyDown, kKeyUp, kSysKeyDown or kSysKeyUp
    uint32_t vk = 0;        // virtual-key code
    bool injected = false;  // sent by a program (SendInput), not by a keyboard
};

struct MouseInput {
    uint32_t message = 0;  // one of the mouse messages above
    uint16_t xButton = 0;  // X buttons: 1 for XBUTTON1, 2 for XBUTTON2 (high word of mouseData)
    int x = 0;             // pointer position on the screen
    int y = 0;
    bool injected = false;
};

class InputHooks {
public:
    // An installed hook; destroying it removes the hook.
    class Hook {
    public:
        virtual ~Hook() = default;
    };

    using KeyboardHandler = std::function<void(const KeyboardInput&)>;
    using MouseHandler = std::function<void(const MouseInput&)>;

    virtual ~InputHooks() = default;

    // Null when the system refused the hook.
    virtual std::unique_ptr<Hook> installKeyboardHook(KeyboardHandler handler) = 0;
    virtual std::unique_ptr<Hook> installMouseHook(MouseHandler handler) = 0;
};

// The desktop's real hooks (natively: hooks that never see any input).
InputHooks& systemInputHooks();

}  // namespace platform
