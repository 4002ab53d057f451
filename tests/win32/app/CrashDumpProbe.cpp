// A program that installs the program's crash filter and then crashes, for the crash-dump
// test. It is never shipped.
#include <windows.h>

#include "platform/CrashDump.h"

int main() {
    // No error dialog may stop the test.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    platform::installCrashDumpFilter();
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
