#pragma once
#include "platform/RunningApps.h"

namespace platform {

// Running programs for tests: whatever the test put in `apps`.
class FakeRunningApps final : public RunningApps {
public:
    std::vector<RunningApp> list() override {
        ++asked;
        return apps;
    }
    std::vector<RunningApp> apps;
    int asked = 0;
};

}  // namespace platform
