#pragma once
// One owner for every kind of Win32 handle: it closes its handle once, when it goes out of
// scope or is reset, with the call that kind needs. Move-only, like std::unique_ptr.
//
//     platform::UniqueHandle file(CreateFileW(...));    // CloseHandle
//     platform::UniqueModule library(LoadLibraryW(...)); // FreeLibrary
//     platform::UniqueRegKey key;                        // RegCloseKey
//     platform::UniqueWindow window(CreateWindowExW(...)); // DestroyWindow
//     platform::UniqueGdiObject<HFONT> font(CreateFontW(...)); // DeleteObject
//     platform::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));  // DeleteDC

#include <windows.h>

#include <utility>

namespace platform {

// A kind of handle: its type, which values hold nothing, and how to close one.
struct KernelHandleKind {
    using Handle = HANDLE;
    // Some calls fail with null, others with INVALID_HANDLE_VALUE; both hold nothing.
    static bool holds(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool close(HANDLE h) { return CloseHandle(h) != 0; }
};
struct ModuleKind {
    using Handle = HMODULE;
    static bool holds(HMODULE h) { return h != nullptr; }
    static bool close(HMODULE h) { return FreeLibrary(h) != 0; }
};
struct RegKeyKind {
    using Handle = HKEY;
    static bool holds(HKEY h) { return h != nullptr; }
    static bool close(HKEY h) { return RegCloseKey(h) == ERROR_SUCCESS; }
};
struct WindowKind {
    using Handle = HWND;
    static bool holds(HWND h) { return h != nullptr; }
    static bool close(HWND h) { return DestroyWindow(h) != 0; }
};
struct MemoryDcKind {
    using Handle = HDC;
    static bool holds(HDC h) { return h != nullptr; }
    static bool close(HDC h) { return DeleteDC(h) != 0; }
};
template <class T>
struct GdiObjectKind {
    using Handle = T;
    static bool holds(T h) { return h != nullptr; }
    static bool close(T h) { return DeleteObject(h) != 0; }
};

template <class Kind>
class UniqueOwner {
public:
    using Handle = typename Kind::Handle;

    UniqueOwner() = default;
    explicit UniqueOwner(Handle handle) : m_handle(Kind::holds(handle) ? handle : Handle{}) {}
    ~UniqueOwner() { reset(); }
    UniqueOwner(UniqueOwner&& other) noexcept : m_handle(other.release()) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Handle{}; }

    // Closes the handle held now and takes `handle`; false when closing failed (for a file:
    // its last writes may be lost).
    bool reset(Handle handle = Handle{}) {
        bool ok = true;
        if (m_handle != Handle{})
            ok = Kind::close(m_handle);
        m_handle = Kind::holds(handle) ? handle : Handle{};
        return ok;
    }
    // Gives the handle up without closing it (a window that destroys itself, say).
    Handle release() { return std::exchange(m_handle, Handle{}); }

private:
    Handle m_handle{};
};

using UniqueHandle = UniqueOwner<KernelHandleKind>;
using UniqueModule = UniqueOwner<ModuleKind>;
using UniqueRegKey = UniqueOwner<RegKeyKind>;
using UniqueWindow = UniqueOwner<WindowKind>;
using UniqueMemoryDc = UniqueOwner<MemoryDcKind>;
template <class T>
using UniqueGdiObject = UniqueOwner<GdiObjectKind<T>>;

}  // namespace platform
