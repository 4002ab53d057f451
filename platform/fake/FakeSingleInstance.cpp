/*
 * claim lets one FakeInstance per session hold the claim. handOver records each message and
 * returns the running window's answer, or false when the session has no window.
 */
#include "platform/fake/FakeSingleInstance.h"

namespace platform {

bool FakeSingleInstance::claim() {
    // The holder claiming again still succeeds.
    if (m_holds)
        return true;
    if (m_session.claimed)
        return false;
    m_session.claimed = m_holds = true;
    return true;
}

bool FakeSingleInstance::handOver(const std::string& message, unsigned) {
    m_session.handedOver.push_back(message);
    return m_session.runningWindow && m_session.runningWindow(message);
}

}  // namespace platform
