/*
 * Drives foreground and process-exit callbacks by hand for tests. Each watch is stored under a
 * fresh id, and its destruction erases that entry. bringToFront and endProcess call the stored
 * callbacks on the caller's thread. The source must outlive its watches, since their stop
 * functions capture it.
 */
#include "platform/fake/FakeForegroundSource.h"

namespace platform {

class FakeForegroundSource::FakeWatch final : public Watch {
public:
    FakeWatch(std::function<void()> stop) : m_stop(std::move(stop)) {}
    ~FakeWatch() override { m_stop(); }

private:
    std::function<void()> m_stop;
};

std::unique_ptr<ForegroundSource::Watch> FakeForegroundSource::watchForeground(ForegroundHandler handler) {
    const int id = m_nextId++;
    m_handlers[id] = std::move(handler);
    return std::make_unique<FakeWatch>([this, id] { m_handlers.erase(id); });
}

std::unique_ptr<ForegroundSource::Watch> FakeForegroundSource::watchProcessExit(
    uint32_t processId, std::function<void()> onExit) {
    const int id = m_nextId++;
    m_exits.insert({processId, {id, std::move(onExit)}});
    return std::make_unique<FakeWatch>([this, id] {
        // Exit entries are keyed by process id, so the watch finds its own entry by comparing ids.
        for (auto it = m_exits.begin(); it != m_exits.end(); ++it)
            if (it->second.first == id) {
                m_exits.erase(it);
                return;
            }
    });
}

void FakeForegroundSource::bringToFront(const ForegroundWindow& window) {
    // Iterates a copy, so a handler that destroys its own watch does not invalidate the loop.
    for (auto& [id, handler] : std::map(m_handlers))
        handler(window);
}

void FakeForegroundSource::endProcess(uint32_t processId) {
    // Collected first, since a callback may destroy a watch and erase from m_exits mid-loop.
    std::vector<std::function<void()>> calls;
    for (auto [it, end] = m_exits.equal_range(processId); it != end; ++it)
        calls.push_back(it->second.second);
    for (auto& call : calls)
        call();
}

}  // namespace platform
