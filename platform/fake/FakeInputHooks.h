#pragma once
#include <vector>

#include "platform/InputHooks.h"

namespace platform {

// Hooks for tests: the test feeds input, every installed hook of that kind receives it at
// once on the calling thread, in installation order.
class FakeInputHooks final : public InputHooks {
public:
    std::unique_ptr<Hook> installKeyboardHook(KeyboardHandler handler) override;
    std::unique_ptr<Hook> installMouseHook(MouseHandler handler) override;

    void feedKeyboard(const KeyboardInput& input);
    void feedMouse(const MouseInput& input);
    // A key press and its release (WM_KEYDOWN, WM_KEYUP).
    void tapKey(uint32_t vk);
    void keyDown(uint32_t vk) { feedKeyboard({input_message::kKeyDown, vk}); }
    void keyUp(uint32_t vk) { feedKeyboard({input_message::kKeyUp, vk}); }
    // A button press and its release, e.g. click(kLButtonDown, kLButtonUp).
    void click(uint32_t downMessage, uint32_t upMessage, uint16_t xButton = 0);

    int keyboardHookCount() const { return countOf(m_keyboard); }
    int mouseHookCount() const { return countOf(m_mouse); }

private:
    struct Slot {
        int id;
        KeyboardHandler keyboard;
        MouseHandler mouse;
    };
    class FakeHook;
    static int countOf(const std::vector<Slot>& slots) { return static_cast<int>(slots.size()); }
    void remove(int id);

    std::vector<Slot> m_keyboard;
    std::vector<Slot> m_mouse;
    int m_nextId = 1;
};

}  // namespace platform
