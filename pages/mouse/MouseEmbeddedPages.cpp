/*
 * Creates the screens a mouse page embeds. createEmbeddedPage finds the table entry whose tag base
 * plus "_" and the family code equals the layout tag, ignoring case, and calls its factory. Each
 * factory clears and reloads its data inside the MousePageShared of the request, then creates the
 * screen over that data. The folder page and fire editor are recorded back into the shared state.
 * Captures are by reference, so the shared state must outlive the screens.
 */
#include "pages/mouse/MouseEmbeddedPages.h"

#include <string>

#include "macros/MacroFamily.h"
#include "macros/MacroFile.h"
#include "macros/MacroGroups.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "screens/keyedit/SharedPageFlags.h"
#include "screens/macros/MacroFilePage.h"
#include "screens/macros/MacroFolderPage.h"
#include "ui/Control.h"
#include "ui/XmlFile.h"

namespace {

// Copies the request's sync, hooks, dialogs, clock, storage and message box into the services a
// macro screen takes.
MacroPageServices macroServices(const EmbeddedPageRequest& r) {
    return {.sync = r.shared.macroSync,
            .hooks = r.hooks,
            .dialogs = r.dialogs,
            .clock = r.clock,
            .storage = r.storage,
            .showMessage = r.showMessage};
}

}  // namespace

// The first matching entry wins; nullptr means the tag names none of the table's screens.
ui::CControlUI* createEmbeddedPage(std::span<const EmbeddedPageEntry> table, std::string_view tag,
                                   const EmbeddedPageRequest& request) {
    const std::string code(familyInfo(request.family).code);
    for (const EmbeddedPageEntry& entry : table)
        if (ui::EqualsIgnoreCase(tag, std::string(entry.tagBase) + "_" + code))
            return entry.create(request);
    return nullptr;
}

ui::CControlUI* createMacroFolderPage(const EmbeddedPageRequest& r) {
    MousePageShared& shared = r.shared;
    shared.macroFolders.clear();
    LoadMacroGroups(r.family, macroFamilyTraits(r.family).groupFolder, shared.macroFolders, r.storage);
    // The folder page asks for the random-time job itself once it set the value.
    RandomTimeBinding randomTime;
    // The random-time binding is filled only for families whose descriptor has combo and random
    // time; otherwise the folder page gets it empty.
    if (shared.settings.descriptor().hasComboAndRandomTime) {
        randomTime.get = [&shared] { return shared.settings.randomTime; };
        randomTime.set = [&shared](int value) { shared.settings.randomTime = value; };
    }
    auto* page =
        new MacroFolderPage(r.family, &r.owner, shared.macroFolders, macroServices(r), std::move(randomTime));
    shared.folderPage = page;
    return page;
}

ui::CControlUI* createMacroFilePage(const EmbeddedPageRequest& r) {
    MousePageShared& shared = r.shared;
    shared.macroFiles.clear();
    LoadMacroFile(r.family, std::string(macroFamilyTraits(r.family).allMacrosFile), shared.macroFiles,
                  r.storage);
    return new MacroFilePage(r.family, &r.owner, shared.macroFiles, macroServices(r));
}

ui::CControlUI* createFireKeyEdit(const EmbeddedPageRequest& r) {
    MousePageShared& shared = r.shared;
    MouseSettings& settings = shared.settings;
    FireKeyEditContext f;
    f.family = r.family;
    f.window = &r.owner;
    f.records = &settings.fireMacros;
    f.keepLeft = &shared.keepLeft;
    f.profile2 = &settings.keyMaps[1];
    f.singleStagePresets = singleStagePresets() != 0;
    // The light strip variant applies only to M41 with a nonzero variant.
    f.lightStripVariant = r.family == Family::M41 && settings.variant != 0;
    f.manager = &settings.manager();
    // The editor's device work is routed through the shared runOnDevice.
    f.runOnDevice = [&shared](std::function<void()> work) { shared.runOnDevice(std::move(work)); };
    ui::CControlUI* panel =
        FireKeyEdit::CreateFor("FireMacroSettingPage_" + std::string(familyInfo(r.family).code), f);
    // If CreateFor returns some other kind of control, the cast leaves fireEditor null, but the
    // panel is still returned.
    shared.fireEditor = dynamic_cast<FireKeyEdit*>(panel);
    return panel;
}
