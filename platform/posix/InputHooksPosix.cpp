#include "platform/InputHooks.h"

namespace platform {

namespace {

// The native build has no desktop input to watch: hooks install and never fire.
class SilentInputHooks final : public InputHooks {
public:
    std::unique_ptr<Hook> installKeyboardHook(KeyboardHandler) override { return std::make_unique<Hook>(); }
    std::unique_ptr<Hook> installMouseHook(MouseHandler) override { return std::make_unique<Hook>(); }
};

}  // namespace

InputHooks& systemInputHooks() {
    static SilentInputHooks hooks;
    return hooks;
}

}  // namespace platform
