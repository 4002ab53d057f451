#pragma once
#include <atomic>
#include <vector>

#include "platform/Clock.h"

namespace platform {

// A clock for tests: sleeping advances time at once and is recorded.
class FakeClock final : public Clock {
public:
    uint64_t nowMs() override { return m_now.load(); }
    void sleepMs(uint32_t ms) override {
        m_sleeps.push_back(ms);
        m_now += ms;
    }
    void advance(uint64_t ms) { m_now += ms; }
    const std::vector<uint32_t>& sleeps() const { return m_sleeps; }

private:
    std::atomic<uint64_t> m_now{1000};
    std::vector<uint32_t> m_sleeps;
};

}  // namespace platform
