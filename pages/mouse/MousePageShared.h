#pragma once
// What a mouse settings page shares with the screens it embeds (macro folder or file page,
// fire key editor) and with the key assignment dialog it opens: the macro lists of its macro
// page, the device sync over its store, the fire editor's keep-left box and preset value, and
// the writer that takes their device writes off the window thread.
//
// Threads: everything but the writer is used on the user-interface thread. The page's job
// thread drains the writer before it reads or writes the device, so a job never interleaves
// with a queued write.

#include <array>
#include <cstdint>
#include <functional>

#include "macros/MacroRecord.h"
#include "screens/keyedit/KeyEditContext.h"
#include "sessions/core/DeviceWriter.h"
#include "sessions/core/FamilySessions.h"
#include "sessions/mouse/MacroDeviceSync.h"
#include "sessions/mouse/MouseSettings.h"

class FireKeyEdit;
class MacroFolderPage;

class MousePageShared {
public:
    explicit MousePageShared(MouseSettings& settings)
        : settings(settings), macroSync(settings), writer(sessions::familySession(settings.family())) {}
    MousePageShared(const MousePageShared&) = delete;
    MousePageShared& operator=(const MousePageShared&) = delete;

    // The key assignment dialog's view of the page: the button `record` of the active key
    // map, every list the family holds, the macro page's list, the fire state.
    KeyEditContext keyEditContext(KeyAssignment& record, ui::WindowImplBase* parent);

    // The fire section is shown: the editor loads its first preset unless it shows one.
    void fireSectionShown();
    // After a new read of the device: the editors show the new data the next time.
    void deviceRead();

    // Queues device work behind the writes already queued; returns at once.
    void runOnDevice(std::function<void()> work) { writer.post(std::move(work)); }

    MouseSettings& settings;
    MacroDeviceSync macroSync;
    MacroList macroFiles;                   // the file page's flat list
    MacroGroupMap macroFolders;             // the folder page's groups
    bool keepLeft = false;                  // the fire editor's "keep left" box
    int fireMacroValue = 0;                 // p3 of gun preset assignments
    FireKeyEdit* fireEditor = nullptr;      // set when the layout embeds it
    MacroFolderPage* folderPage = nullptr;  // set when the layout embeds it

    // Last: destroyed first, so queued writes finish while the rest still exists.
    DeviceWriter writer;
};
