#pragma once
#include <map>
#include <vector>

#include "platform/ForegroundSource.h"

namespace platform {

// The foreground for tests: the test brings windows to the front and ends processes; the
// handlers run at once on the calling thread.
class FakeForegroundSource final : public ForegroundSource {
public:
    std::unique_ptr<Watch> watchForeground(ForegroundHandler handler) override;
    std::unique_ptr<Watch> watchProcessExit(uint32_t processId, std::function<void()> onExit) override;
    bool inputHeld() override { return held; }

    void bringToFront(const ForegroundWindow& window);
    void endProcess(uint32_t processId);
    bool watchesProcess(uint32_t processId) const { return m_exits.count(processId) > 0; }
    bool watching() const { return !m_handlers.empty(); }

    bool held = false;

private:
    class FakeWatch;
    std::map<int, ForegroundHandler> m_handlers;
    std::multimap<uint32_t, std::pair<int, std::function<void()>>> m_exits;
    int m_nextId = 1;
};

}  // namespace platform
