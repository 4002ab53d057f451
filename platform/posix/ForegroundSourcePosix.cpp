#include "platform/ForegroundSource.h"

namespace platform {

namespace {

class NoWatch final : public ForegroundSource::Watch {};

// Natively there is no desktop: nothing comes to the front and no process is watched.
class PosixForegroundSource final : public ForegroundSource {
public:
    std::unique_ptr<Watch> watchForeground(ForegroundHandler) override { return std::make_unique<NoWatch>(); }
    std::unique_ptr<Watch> watchProcessExit(uint32_t, std::function<void()>) override {
        return std::make_unique<NoWatch>();
    }
    bool inputHeld() override { return false; }
};

}  // namespace

ForegroundSource& systemForegroundSource() {
    static PosixForegroundSource source;
    return source;
}

}  // namespace platform
