// One copy per user session: a named mutex in the session's namespace that carries the
// user's SID (two users sharing a session each get their own copy), and the hand-over as a
// WM_COPYDATA from a message-only window, so the receiver can tell which process sent it.
#include <windows.h>
// The SID text after windows.h.
#include <sddl.h>

#include <vector>

#include "platform/SingleInstance.h"
#include "platform/win32/UniqueOwner.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Marks our data among other programs' WM_COPYDATA ("TLVS").
constexpr ULONG_PTR kHandOverTag = 0x544C5653;
// A start request is a few words; anything longer is not one.
constexpr DWORD kMaxHandOverBytes = 1024;

// The user a process runs as, as SID text; empty when the process cannot be asked.
std::wstring userSidOf(HANDLE process) {
    HANDLE rawToken = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &rawToken))
        return {};
    UniqueHandle token(rawToken);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

DWORD sessionOf(DWORD processId) {
    DWORD session = 0;
    return ProcessIdToSessionId(processId, &session) ? session : ~DWORD{0};
}

// The sender of a hand-over must be this user in this session: another user's program (or
// one in another session) cannot lock or unlock our profiles.
bool sentBySameUserAndSession(HWND sender) {
    DWORD processId = 0;
    if (!sender || !GetWindowThreadProcessId(sender, &processId) || processId == 0)
        return false;
    if (sessionOf(processId) != sessionOf(GetCurrentProcessId()))
        return false;
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return false;
    const std::wstring senderSid = userSidOf(process.get());
    return !senderSid.empty() && senderSid == userSidOf(GetCurrentProcess());
}

class Win32SingleInstance final : public SingleInstance {
public:
    explicit Win32SingleInstance(std::wstring windowClass) : m_windowClass(std::move(windowClass)) {}

    bool claim() override {
        if (m_mutex)
            return true;
        const std::wstring name = L"Local\\Talvoran.Instance." + userSidOf(GetCurrentProcess());
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
        UniqueHandle owned(mutex);
        // Without a mutex at all the program still runs: one window too many beats none.
        if (!owned)
            return true;
        if (existed)
            return false;
        m_mutex = std::move(owned);
        return true;
    }

    bool handOver(const std::string& message, unsigned waitMs) override {
        // The receiver asks the sender window which process sent the data.
        UniqueWindow sender(
            CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
        if (!sender)
            return false;
        COPYDATASTRUCT data{};
        data.dwData = kHandOverTag;
        data.cbData = static_cast<DWORD>(message.size());
        data.lpData = const_cast<char*>(message.data());
        for (unsigned waited = 0;; waited += 100) {
            if (HWND running = FindWindowW(m_windowClass.c_str(), nullptr)) {
                DWORD processId = 0;
                GetWindowThreadProcessId(running, &processId);
                // The running copy may bring its window to the front: the user started us.
                AllowSetForegroundWindow(processId);
                DWORD_PTR answer = 0;
                if (SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(sender.get()),
                                        reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &answer) &&
                    answer != 0)
                    return true;
            }
            if (waited >= waitMs)
                return false;
            Sleep(100);
        }
    }

private:
    std::wstring m_windowClass;
    UniqueHandle m_mutex;
};

}  // namespace

std::unique_ptr<SingleInstance> systemSingleInstance(std::string_view windowClass) {
    return std::make_unique<Win32SingleInstance>(win32::widen(windowClass));
}

std::optional<std::string> receivedHandOver(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != WM_COPYDATA || lParam == 0)
        return std::nullopt;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData != kHandOverTag || data->cbData > kMaxHandOverBytes || (data->cbData && !data->lpData))
        return std::nullopt;
    if (!sentBySameUserAndSession(reinterpret_cast<HWND>(wParam)))
        return std::nullopt;
    return std::string(static_cast<const char*>(data->lpData), data->cbData);
}

}  // namespace platform
