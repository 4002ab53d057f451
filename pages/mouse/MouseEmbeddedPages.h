#pragma once
// The screens a mouse settings page embeds by its layout's custom tags: the macro folder or
// file page and the fire key editor. The program's table of them is in app/RegisterPages.cpp;
// a tag is "<base>_<family code>" ("MacroSettingFolderPage_M72").

#include <span>
#include <string_view>

#include "pages/mouse/MousePageShared.h"
#include "screens/macros/MacroEditorPage.h"
#include "ui/Control.h"

struct EmbeddedPageRequest {
    Family family;
    ui::WindowImplBase& owner;  // the page's window
    MousePageShared& shared;
    // The macro screens' input hooks, file dialogs, clock and macro folder.
    platform::InputHooks& hooks = platform::systemInputHooks();
    platform::FileDialogs& dialogs = platform::systemFileDialogs();
    platform::Clock& clock = platform::systemClock();
    MacroStorage storage = systemMacroStorage();
    // The program's message box (a macro file that could not be written).
    std::function<void(const std::string& text)> showMessage;
};

using EmbeddedPageFactory = ui::CControlUI* (*)(const EmbeddedPageRequest&);

struct EmbeddedPageEntry {
    std::string_view tagBase;
    EmbeddedPageFactory create;
};

// The page of `table` whose tag base and the family's code make `tag` (case does not
// matter); nullptr when none does.
ui::CControlUI* createEmbeddedPage(std::span<const EmbeddedPageEntry> table, std::string_view tag,
                                   const EmbeddedPageRequest& request);

// Loads the family's macro groups and creates the folder page over them (M72: with the
// random time of the settings).
ui::CControlUI* createMacroFolderPage(const EmbeddedPageRequest& request);
// Loads the family's all-macros file and creates the file page over it.
ui::CControlUI* createMacroFilePage(const EmbeddedPageRequest& request);
// The fire key editor over the store's fire buffers; its device writes go through the
// page's writer.
ui::CControlUI* createFireKeyEdit(const EmbeddedPageRequest& request);
