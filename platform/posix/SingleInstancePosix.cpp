#include "platform/SingleInstance.h"

namespace platform {

namespace {

// Native builds run the tests only, each in its own process: every start is the only copy.
class PosixSingleInstance final : public SingleInstance {
public:
    bool claim() override { return true; }
    bool handOver(const std::string&, unsigned) override { return false; }
};

}  // namespace

std::unique_ptr<SingleInstance> systemSingleInstance(std::string_view) {
    return std::make_unique<PosixSingleInstance>();
}

std::optional<std::string> receivedHandOver(unsigned, uintptr_t, intptr_t) {
    return std::nullopt;
}

}  // namespace platform
