/*
 * Passes writes, drains and counts on to a device session: either one it owns, named "writer", or
 * the family's.
 */
#include "sessions/core/DeviceWriter.h"

DeviceWriter::DeviceWriter()
    : m_own(std::make_unique<sessions::DeviceSession>("writer")), m_session(m_own.get()) {}

DeviceWriter::DeviceWriter(sessions::DeviceSession& session) : m_session(&session) {}

DeviceWriter::~DeviceWriter() {
    // Waits for the queued writes before the owned session, if any, is destroyed.
    drain();
}

void DeviceWriter::post(std::function<void()> write) {
    m_session->post(std::move(write));
}

void DeviceWriter::drain() {
    m_session->drain();
}

size_t DeviceWriter::pending() const {
    return m_session->pending();
}
