/*
 * Sizes and centres the progress window as it opens, and closes it once the job-finished message
 * arrives.
 */
#include "app/ReadProgress.h"

#include "app/AppMessages.h"

void ReadProgress::InitWindow() {
    ResizeToSkinSize();
    CenterWindow();
}

intptr_t ReadProgress::HandleCustomMessage(unsigned msg, uintptr_t, intptr_t, bool& handled) {
    if (msg == kMsgJobFinished) {
        handled = true;
        Close(1);
    }
    return 0;
}
