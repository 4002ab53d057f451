/*
 * Windows form of the atomic write. The data goes to a temporary file with a per-process unique
 * name and is flushed with FlushFileBuffers. The handle is then closed and MoveFileExW replaces
 * the target. Any failure deletes the temporary file and reports the first error taken from
 * GetLastError.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/win32/UniqueOwner.h"

namespace platform {
namespace {

std::wstring temporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.wstring() + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(counter++);
}

bool writeAll(HANDLE file, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        // WriteFile takes a DWORD count, so the data goes out in pieces of at most 1 MiB; 2.5 MiB,
        // for example, takes three calls.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, data.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> data) {
    std::error_code ignored;
    return writeFileAtomically(target, data, ignored);
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> data,
                         std::error_code& error) {
    error.clear();
    const auto fail = [&error] {
        error.assign(static_cast<int>(GetLastError()), std::system_category());
        return false;
    };
    const std::wstring temp = temporaryNameFor(target);
    UniqueHandle file(
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return fail();
    bool ok = writeAll(file.get(), data) && FlushFileBuffers(file.get());
    // GetLastError is captured now, before closing the handle can change it.
    if (!ok)
        fail();
    // The handle is closed before the move, and the result of closing joins ok.
    ok = file.reset() && ok;
    // REPLACE_EXISTING lets the move overwrite an existing target. WRITE_THROUGH returns only once
    // the move is on disk.
    if (ok && MoveFileExW(temp.c_str(), target.wstring().c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (!error)
        fail();
    DeleteFileW(temp.c_str());
    return false;
}

}  // namespace platform
