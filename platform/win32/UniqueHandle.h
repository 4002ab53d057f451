#pragma once
#include <windows.h>

namespace platform {

// Owns a kernel handle (file, thread, event ...) and closes it once.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : m_handle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = other.m_handle;
            other.m_handle = nullptr;
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Closes now; false when closing failed (for files: the last writes may be lost).
    bool reset() {
        bool ok = true;
        if (m_handle)
            ok = CloseHandle(m_handle) != 0;
        m_handle = nullptr;
        return ok;
    }

private:
    HANDLE m_handle = nullptr;
};

}  // namespace platform
