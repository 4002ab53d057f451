#include <windows.h>
// dbghelp.h needs windows.h first.
#include <dbghelp.h>

#include <cwchar>
#include <iterator>

#include "platform/CrashDump.h"
#include "platform/win32/LateLibrary.h"
#include "platform/win32/UniqueOwner.h"

namespace platform {
namespace {

const wchar_t kName[] = L"Corvane_M41.dmp";

// Reserved when the filter is installed, so a crash needs no allocation and no lookup to name
// its file: the dump's path (empty without a temporary folder, or with one too long for the
// name), and stack for the filter itself after a stack overflow.
wchar_t g_dumpPath[MAX_PATH];
constexpr ULONG kFilterStack = 64 * 1024;

LONG WINAPI writeCrashDump(EXCEPTION_POINTERS* exception) {
    // Without a path nothing is written and the system's own crash handling goes on.
    // Resuming at the faulting instruction instead would only fault again, for ever.
    if (g_dumpPath[0] == L'\0')
        return EXCEPTION_CONTINUE_SEARCH;
    // The dump library is loaded only now: a run that never crashes never maps it.
    using WriteDump = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                    PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
    const WriteDump writeDump = win32::lateEntry<WriteDump>(L"dbghelp.dll", "MiniDumpWriteDump");
    UniqueHandle file(
        CreateFileW(g_dumpPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file && writeDump) {
        MINIDUMP_EXCEPTION_INFORMATION info{};
        info.ThreadId = GetCurrentThreadId();
        info.ExceptionPointers = exception;
        info.ClientPointers = FALSE;
        writeDump(GetCurrentProcess(), GetCurrentProcessId(), file.get(), MiniDumpNormal, &info, nullptr,
                  nullptr);
    }
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void installCrashDumpFilter() {
    const DWORD length = GetTempPathW(MAX_PATH, g_dumpPath);
    if (length == 0 || length + std::size(kName) > MAX_PATH)
        g_dumpPath[0] = L'\0';
    else
        std::wcscat(g_dumpPath, kName);
    ULONG stack = kFilterStack;
    SetThreadStackGuarantee(&stack);
    SetUnhandledExceptionFilter(writeCrashDump);
}

}  // namespace platform
