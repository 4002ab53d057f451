#pragma once
// For the start-up figures of tools/bench.sh: when TALVORAN_FIRST_PAINT_FILE names a file, the
// first paint of a window of the named class appends one line to it,
//   "<class> <unix time in ns> <working set bytes> <peak working set bytes>",
// so the time from launch to first paint and the memory at that moment are measured the same
// way for the program and for a bare window. The program also records the steps of its start
// (RecordStartupStage) in the same file. Header-only: the bare window links nothing else.
#include "ui/win32/WinApi.h"

#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace ui::win32 {

// Appends "<label> <unix time in ns> <working set> <peak working set>" to the record file, if
// one is named.
inline void AppendStartupRecord(const wchar_t* label) {
    wchar_t file[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"TALVORAN_FIRST_PAINT_FILE", file, MAX_PATH) == 0)
        return;
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // 100 ns ticks since 1601 to ns since 1970.
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long unixNs = (ticks - 116444736000000000ull) * 100ull;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    if (FILE* out = _wfopen(file, L"a")) {
        std::fprintf(out, "%ls %llu %llu %llu\n", label, unixNs,
                     static_cast<unsigned long long>(memory.WorkingSetSize),
                     static_cast<unsigned long long>(memory.PeakWorkingSetSize));
        std::fclose(out);
    }
}

inline void RecordFirstPaint(HWND hwnd) {
    static bool recorded = false;
    if (recorded)
        return;
    recorded = true;
    wchar_t className[128] = {};
    GetClassNameW(hwnd, className, 128);
    AppendStartupRecord(className);
}

// A step of the program's start, recorded as "stage:<name> ...": where the time and memory
// before the first paint go.
inline void RecordStartupStage(const wchar_t* name) {
    wchar_t label[96] = L"stage:";
    wcsncat(label, name, 80);
    AppendStartupRecord(label);
}

}  // namespace ui::win32
