#pragma once
// The windows and services an M20-series page opens. The program fills them with the real
// dialogs (app/RegisterPages.cpp); native tests script them. An empty dialog acts as a cancel.

#include <functional>

#include "macros/MacroRoot.h"
#include "pages/mouse/MousePageServices.h"
#include "screens/keyedit/KeyEditContext.h"

struct M20PageServices {
    // The colour picker, key assignment dialog, file dialogs, shell, message box and
    // debugger output the mouse pages share (createEmbeddedPage is not used: the page builds
    // its macro and fire pages itself).
    MousePageServices shared;
    // Runs a function on the user-interface thread (device events of the mouse).
    std::function<void(std::function<void()>)> postToUi;
    // Where the page's macro file and macro folder are kept.
    MacroStorage macroStorage;
    // Builds the macro and fire pages of the layout; false leaves those sections empty
    // (tests of the page itself).
    bool embedPages = true;
};
