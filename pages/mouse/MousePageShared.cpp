/*
 * Implements the helpers a mouse page shares with its fire editor, macro folder page and key
 * assignment dialog. Editors the layout did not embed stay null and are skipped. deviceRead makes
 * the fire editor drop its preset, so the next fireSectionShown loads preset 0 over the new data.
 */
#include "pages/mouse/MousePageShared.h"

#include "screens/keyedit/FireKeyEdit.h"
#include "screens/keyedit/SharedPageFlags.h"
#include "screens/macros/MacroFolderPage.h"

void MousePageShared::fireSectionShown() {
    if (!fireEditor)
        return;
    // The light-strip shape applies only to an M41 whose variant is nonzero, the same test that
    // sets lightStripVariant in keyEditContext.
    fireEditor->SetPresetShape(singleStagePresets() != 0,
                               settings.family() == Family::M41 && settings.variant != 0);
    if (fireEditor->currentPreset() < 0)
        fireEditor->LoadPreset(0);
}

void MousePageShared::deviceRead() {
    if (fireEditor)
        fireEditor->ForgetPreset();
    if (folderPage)
        folderPage->RefreshRandomTime();
}

// The context holds raw pointers into this object and into the settings, so it must not be used
// after the shared state is destroyed.
KeyEditContext MousePageShared::keyEditContext(KeyAssignment& record, ui::WindowImplBase* parent) {
    KeyEditContext c;
    c.family = settings.family();
    c.parent = parent;
    c.record = &record;
    c.keyMode = settings.keyMode;
    // At most three lists are filled: a family with two key profiles sets lists 0 and 1 and leaves
    // list 2 as the context had it.
    for (int list = 0; list < settings.keyProfileCount() && list < 3; ++list)
        c.keyLists[static_cast<size_t>(list)] = &settings.keyMaps[static_cast<size_t>(list)];
    c.deviceMacros = &settings.deviceMacros;
    c.macroMode = macroPageIsFolder() ? MacroManagerMode::Folders : MacroManagerMode::Files;
    c.macroFiles = &macroFiles;
    c.macroFolders = &macroFolders;
    c.macroSync = &macroSync;
    c.fireSlots = &settings.fireSlots;
    for (size_t slot = 0; slot < c.fireContinuous.size(); ++slot)
        c.fireContinuous[slot] = settings.fireBoxes[slot].continuous;
    c.keepLeft = &keepLeft;
    c.fireMacroValue = &fireMacroValue;
    c.fireTabShown = settings.fireTabShown != 0;
    c.singleStagePresets = singleStagePresets() != 0;
    c.lightStripVariant = settings.family() == Family::M41 && settings.variant != 0;
    if (c.lightStripVariant) {
        c.ledModeData = &settings.lightStrip.modeData;
        // The modes are captured by value, so the queued write does not depend on the caller's
        // array, which may be gone when the writer runs it.
        c.writeLedModeData = [this](const std::array<uint8_t, 8>& modes) {
            runOnDevice([this, modes] {
                std::array<uint8_t, 8> bytes = modes;
                settings.manager().mouse<contract::MouseExport::Devcie_Set_Led_Mode_Data>(settings.family(),
                                                                                          bytes.data());
            });
            return true;  // queued; the device's answer arrives after the dialog is gone
        };
    }
    return c;
}
