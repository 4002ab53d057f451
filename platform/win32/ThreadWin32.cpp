/*
 * Starts a thread that runs a moved-in function and forgets it. The function is put on the heap
 * and handed to runBody, which frees it when the body returns.
 */
#include <windows.h>

#include <memory>

#include "platform/Thread.h"
#include "platform/win32/UniqueOwner.h"

namespace platform {
namespace {

DWORD WINAPI runBody(void* parameter) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

}  // namespace

bool startDetachedThread(std::function<void()> body, bool highest) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    // The thread starts suspended so the priority is set before the body runs. Closing the handle
    // when this function returns does not stop the thread.
    UniqueHandle thread(CreateThread(nullptr, 0, runBody, owned.get(), CREATE_SUSPENDED, nullptr));
    if (!thread)
        return false;
    owned.release();  // the thread owns the body now
    if (highest)
        SetThreadPriority(thread.get(), THREAD_PRIORITY_HIGHEST);
    ResumeThread(thread.get());
    return true;
}

}  // namespace platform
