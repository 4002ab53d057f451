#include <windows.h>
// dbghelp.h needs windows.h first.
#include <dbghelp.h>

#include <cwchar>
#include <iterator>

#include "platform/CrashDump.h"
#include "platform/win32/UniqueOwner.h"

namespace platform {
namespace {

LONG WINAPI writeCrashDump(EXCEPTION_POINTERS* exception) {
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    const wchar_t kName[] = L"Corvane_M41.dmp";
    // Without a temporary folder (or with one too long for the name) nothing is written
    // and the system's own crash handling goes on. Resuming at the faulting instruction
    // instead would only fault again, for ever.
    if (length == 0 || length + std::size(kName) > MAX_PATH)
        return EXCEPTION_CONTINUE_SEARCH;
    std::wcscat(folder, kName);
    UniqueHandle file(
        CreateFileW(folder, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
        MINIDUMP_EXCEPTION_INFORMATION info{};
        info.ThreadId = GetCurrentThreadId();
        info.ExceptionPointers = exception;
        info.ClientPointers = FALSE;
        MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file.get(), MiniDumpNormal, &info,
                          nullptr, nullptr);
    }
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void installCrashDumpFilter() {
    SetUnhandledExceptionFilter(writeCrashDump);
}

}  // namespace platform
