#include "platform/RunningApps.h"

namespace platform {

namespace {
// Natively no program shows windows to pick from; tests use the fake.
class NoRunningApps final : public RunningApps {
public:
    std::vector<RunningApp> list() override { return {}; }
};
}  // namespace

RunningApps& systemRunningApps() {
    static NoRunningApps apps;
    return apps;
}

}  // namespace platform
