/*
 * Test double for input hooks. Installing a handler appends a slot with a fresh id to the keyboard
 * or mouse list and returns a FakeHook; destroying that hook removes its id from both lists. The
 * feed functions deliver one event to each slot that is still present. tapKey and click are each
 * two feeds, press before release.
 */
#include "platform/fake/FakeInputHooks.h"

#include <algorithm>

namespace platform {

class FakeInputHooks::FakeHook final : public Hook {
public:
    FakeHook(FakeInputHooks& owner, int id) : m_owner(owner), m_id(id) {}
    // Removal is by id in both lists, so this hook must not outlive the FakeInputHooks it refers
    // to.
    ~FakeHook() override { m_owner.remove(m_id); }

private:
    FakeInputHooks& m_owner;
    int m_id;
};

std::unique_ptr<InputHooks::Hook> FakeInputHooks::installKeyboardHook(KeyboardHandler handler) {
    // Ids start at 1 and are never reused, so a hook removed mid-feed can never match a hook
    // installed later.
    const int id = m_nextId++;
    m_keyboard.push_back({id, std::move(handler), {}});
    return std::make_unique<FakeHook>(*this, id);
}

std::unique_ptr<InputHooks::Hook> FakeInputHooks::installMouseHook(MouseHandler handler) {
    const int id = m_nextId++;
    m_mouse.push_back({id, {}, std::move(handler)});
    return std::make_unique<FakeHook>(*this, id);
}

// A handler may remove hooks (a dialog closing on a key), so each event goes to a copy of
// the list taken before the first handler runs, skipping hooks removed meanwhile.
void FakeInputHooks::feedKeyboard(const KeyboardInput& input) {
    const std::vector<Slot> slots = m_keyboard;
    for (const Slot& slot : slots) {
        // The check runs for each slot, so a hook removed by an earlier handler in the same event
        // is skipped. Hooks installed during the event are not in the copy and first receive the
        // next event.
        const bool stillInstalled =
            std::any_of(m_keyboard.begin(), m_keyboard.end(), [&](const Slot& s) { return s.id == slot.id; });
        if (stillInstalled)
            slot.keyboard(input);
    }
}

void FakeInputHooks::feedMouse(const MouseInput& input) {
    const std::vector<Slot> slots = m_mouse;
    for (const Slot& slot : slots) {
        const bool stillInstalled =
            std::any_of(m_mouse.begin(), m_mouse.end(), [&](const Slot& s) { return s.id == slot.id; });
        if (stillInstalled)
            slot.mouse(input);
    }
}

void FakeInputHooks::tapKey(uint32_t vk) {
    keyDown(vk);
    keyUp(vk);
}

void FakeInputHooks::click(uint32_t downMessage, uint32_t upMessage, uint16_t xButton) {
    feedMouse({downMessage, xButton});
    feedMouse({upMessage, xButton});
}

void FakeInputHooks::remove(int id) {
    auto sameId = [id](const Slot& s) { return s.id == id; };
    m_keyboard.erase(std::remove_if(m_keyboard.begin(), m_keyboard.end(), sameId), m_keyboard.end());
    m_mouse.erase(std::remove_if(m_mouse.begin(), m_mouse.end(), sameId), m_mouse.end());
}

}  // namespace platform
