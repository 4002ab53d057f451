/*
 * Reads and writes pointer-related settings: string values under keys of the current user's
 * registry hive, and the system's mouse thresholds, speed, double-click time and wheel scroll
 * lines. Each query gives nullopt and each change gives false when the system call fails; a key
 * that cannot be opened gives nullptr. The returned key owns its registry handle and closes it
 * when destroyed.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "platform/PointerSystem.h"
#include "platform/win32/UniqueOwner.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

class RegistryKey final : public PointerSystem::UserKey {
public:
    explicit RegistryKey(HKEY key) : m_key(key) {}

    std::optional<std::string> readText(std::string_view name) override {
        const std::wstring wname = win32::widen(name);
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and only learns the value's type and its size in bytes.
        if (RegQueryValueExW(m_key.get(), wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        // Numbers and other non-text types read as absent rather than converted.
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return std::nullopt;
        // One extra character beyond the stored size leaves room for a terminator the value may
        // lack; a stored size of 10 bytes gives a buffer of 6 characters.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(m_key.get(), wname.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer.data()), &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        // The stored text need not end with a terminator; stop at the first one if it does.
        std::wstring_view text(buffer.data(), bytes / sizeof(wchar_t));
        if (size_t end = text.find(L'\0'); end != std::wstring_view::npos)
            text = text.substr(0, end);
        return win32::narrow(text);
    }

    bool writeText(std::string_view name, std::string_view value) override {
        const std::wstring wvalue = win32::widen(value);
        // The byte count includes the terminator: "abc" is stored as 8 bytes.
        const DWORD bytes = static_cast<DWORD>((wvalue.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(m_key.get(), win32::widen(name).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(wvalue.c_str()), bytes) == ERROR_SUCCESS;
    }

private:
    UniqueRegKey m_key;
};

class Win32PointerSystem final : public PointerSystem {
public:
    std::unique_ptr<UserKey> openUserKey(std::string_view path, bool forWriting) override {
        HKEY key = nullptr;
        // Paths are relative to the current user's hive; a missing key gives nullptr rather than
        // being created.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, win32::widen(path).c_str(), 0, forWriting ? KEY_WRITE : KEY_READ,
                          &key) != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<RegistryKey>(key);
    }

    std::optional<std::array<int, 3>> mouseThresholds() override {
        int values[3] = {};
        if (!SystemParametersInfoW(SPI_GETMOUSE, 0, values, 0))
            return std::nullopt;
        return std::array<int, 3>{values[0], values[1], values[2]};
    }

    std::optional<int> mouseSpeed() override {
        int speed = 0;
        if (!SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0))
            return std::nullopt;
        return speed;
    }

    bool setMouseThresholds(const std::array<int, 3>& values) override {
        // The call takes a writable pointer, hence the local copy of the three values.
        int copy[3] = {values[0], values[1], values[2]};
        return SystemParametersInfoW(SPI_SETMOUSE, 0, copy, SPIF_SENDCHANGE) != 0;
    }

    bool setMouseSpeed(int speed) override {
        // Windows reads the speed from pvParam; Wine reads uiParam. Both carry it.
        return SystemParametersInfoW(SPI_SETMOUSESPEED, static_cast<UINT>(speed),
                                     reinterpret_cast<PVOID>(static_cast<INT_PTR>(speed)),
                                     SPIF_SENDCHANGE) != 0;
    }

    bool setDoubleClickTime(int milliseconds) override {
        // The new time travels in uiParam, not through the pointer.
        return SystemParametersInfoW(SPI_SETDOUBLECLICKTIME, static_cast<UINT>(milliseconds), nullptr,
                                     SPIF_SENDCHANGE) != 0;
    }

    bool setWheelScrollLines(int lines) override {
        // Any negative line count asks for a page to be scrolled per wheel notch.
        const UINT value = lines < 0 ? WHEEL_PAGESCROLL : static_cast<UINT>(lines);
        return SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, value, nullptr, SPIF_UPDATEINIFILE) != 0;
    }
};

}  // namespace

PointerSystem& systemPointerSettings() {
    static Win32PointerSystem system;
    return system;
}

}  // namespace platform
