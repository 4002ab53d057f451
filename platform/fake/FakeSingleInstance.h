#pragma once
// Copies of the program in one pretend user session, for tests of the start hand-over.

#include <functional>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"

namespace platform {

struct FakeSession {
    bool claimed = false;
    // The running copy's window; empty while it has none. Returns what it answered.
    std::function<bool(const std::string&)> runningWindow;
    std::vector<std::string> handedOver;
};

class FakeSingleInstance final : public SingleInstance {
public:
    explicit FakeSingleInstance(FakeSession& session) : m_session(session) {}
    ~FakeSingleInstance() override {
        if (m_holds)
            m_session.claimed = false;
    }
    bool claim() override;
    bool handOver(const std::string& message, unsigned waitMs) override;

private:
    FakeSession& m_session;
    bool m_holds = false;
};

}  // namespace platform
