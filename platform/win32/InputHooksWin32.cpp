#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/InputHooks.h"

namespace platform {
namespace {

// One system hook per kind serves every handler of that kind: the system calls a hook
// procedure without a context pointer, so the handlers live in a list of the process. All
// hooks are installed and called on the user-interface thread, so the lists need no lock.
template <typename Handler>
struct HookKind {
    struct Slot {
        int id;
        Handler handler;
    };
    std::vector<Slot> slots;
    HHOOK hook = nullptr;

    // Each event goes to the handlers installed when it arrived, minus any a handler removed.
    template <typename Input>
    void dispatch(const Input& input) {
        const std::vector<Slot> current = slots;
        for (const Slot& slot : current) {
            const bool installed =
                std::any_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.id == slot.id; });
            if (installed)
                slot.handler(input);
        }
    }
};

HookKind<InputHooks::KeyboardHandler> g_keyboard;
HookKind<InputHooks::MouseHandler> g_mouse;
int g_nextId = 1;

LRESULT CALLBACK keyboardProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        g_keyboard.dispatch(KeyboardInput{static_cast<uint32_t>(wParam), static_cast<uint32_t>(info->vkCode),
                                          (info->flags & LLKHF_INJECTED) != 0});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK mouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        g_mouse.dispatch(MouseInput{static_cast<uint32_t>(wParam), HIWORD(info->mouseData),
                                    static_cast<int>(info->pt.x), static_cast<int>(info->pt.y),
                                    (info->flags & LLMHF_INJECTED) != 0});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

template <typename Handler>
class SystemHook final : public InputHooks::Hook {
public:
    SystemHook(HookKind<Handler>& kind, int id) : m_kind(kind), m_id(id) {}
    ~SystemHook() override {
        auto& slots = m_kind.slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [&](const auto& s) { return s.id == m_id; }),
                    slots.end());
        if (slots.empty() && m_kind.hook) {
            UnhookWindowsHookEx(m_kind.hook);
            m_kind.hook = nullptr;
        }
    }

private:
    HookKind<Handler>& m_kind;
    int m_id;
};

template <typename Handler>
std::unique_ptr<InputHooks::Hook> install(HookKind<Handler>& kind, int idHook, HOOKPROC proc,
                                          Handler handler) {
    if (!kind.hook) {
        kind.hook = SetWindowsHookExW(idHook, proc, GetModuleHandleW(nullptr), 0);
        if (!kind.hook)
            return nullptr;
    }
    const int id = g_nextId++;
    kind.slots.push_back({id, std::move(handler)});
    return std::make_unique<SystemHook<Handler>>(kind, id);
}

class DesktopInputHooks final : public InputHooks {
public:
    std::unique_ptr<Hook> installKeyboardHook(KeyboardHandler handler) override {
        return install(g_keyboard, WH_KEYBOARD_LL, keyboardProc, std::move(handler));
    }
    std::unique_ptr<Hook> installMouseHook(MouseHandler handler) override {
        return install(g_mouse, WH_MOUSE_LL, mouseProc, std::move(handler));
    }
};

}  // namespace

InputHooks& systemInputHooks() {
    static DesktopInputHooks hooks;
    return hooks;
}

}  // namespace platform
