#pragma once
// The key assignment dialog and the fire key editor against the native simulators: a mouse
// model read from the device, the headless window system answering the dialog by script,
// fake hooks and a fake clock for key capture, and the shipped skins and language files.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "keys/CurrentLanguage.h"
#include "macros/NameField.h"
#include "platform/fake/FakeInputHooks.h"
#include "screens/keyedit/MouseKeyEdit.h"
#include "sessions/mouse/MacroDeviceSync.h"
#include "tests/support/MouseModelFixture.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/TextTable.h"

namespace testing_support {

class KeyEditTest : public MouseModelTest {
protected:
    void SetUp() override {
        MouseModelTest::SetUp();
        // A private copy of both shipped skin folders (the colour picker reads the second one
        // beside the first), so a test may add a page layout of its own.
        const std::filesystem::path res = std::filesystem::path(TALVORAN_SKIN_DIR).parent_path();
        std::filesystem::create_directories(skin.Dir() / "res");
        for (const char* folder : {"Skin", "TalvoranSkin"})
            std::filesystem::copy(res / folder, skin.Dir() / "res" / folder,
                                  std::filesystem::copy_options::recursive);
        ui::CPaintManagerUI::SetResourcePath(skin.Dir() / "res" / "Skin");
        useLanguageFile("English.xml", "English");
        owner = std::make_unique<testing_support::TestWindow>("XML\\MessageBox.xml", "Page");
        ASSERT_TRUE(owner->Create(nullptr, "Page", ui::kStyleVisible, {0, 0, 1200, 800}))
            << owner->GetBuildError();
    }
    void TearDown() override {
        owner.reset();
        ui::TextTable::Global().Clear();
        setCurrentLanguageName("");
        EXPECT_TRUE(system.Failures().empty()) << system.Failures().front();
        MouseModelTest::TearDown();
    }

    static void useLanguageFile(const std::string& file, const std::string& shownName) {
        ui::TextTable::Global().Clear();
        ASSERT_TRUE(
            ui::TextTable::Global().LoadFile(std::filesystem::path(TALVORAN_SKIN_DIR) / "Languages" / file));
        setCurrentLanguageName(shownName);
    }

    // A model of `family` read from its simulator, with six buttons per profile: a left click
    // at position 0, a right click at 1 and "disabled" elsewhere.
    MouseSettings& readModel(Family family, int variant = 0) {
        MouseSettings& s = makeModel(family, variant);
        EXPECT_TRUE(s.ReadAll());
        for (int profile = 0; profile < s.keyProfileCount(); ++profile) {
            auto& keys = s.keyMaps[static_cast<size_t>(profile)];
            keys.clear();
            for (uint32_t position = 0; position < 6; ++position)
                keys.push_back({0, 0, 0, 0, position});
            keys[0] = {1, 1, 0, 0, 0};
            keys[1] = {1, 2, 0, 0, 1};
        }
        m_sync = std::make_unique<MacroDeviceSync>(s);
        return s;
    }

    // The context a page would hand the dialog for button `position` of profile `keyMode` + 1.
    KeyEditContext contextFor(MouseSettings& s, int keyMode, uint32_t position) {
        KeyEditContext c;
        c.family = s.family();
        c.parent = owner.get();
        c.keyMode = keyMode;
        s.keyMode = keyMode;
        for (int profile = 0; profile < s.keyProfileCount(); ++profile)
            c.keyLists[static_cast<size_t>(profile)] = &s.keyMaps[static_cast<size_t>(profile)];
        c.record = &s.keyMaps[static_cast<size_t>(keyMode)].at(position);
        c.deviceMacros = &s.deviceMacros;
        c.macroFiles = &pageMacros;
        c.macroFolders = &pageGroups;
        c.macroSync = m_sync.get();
        c.fireSlots = &s.fireSlots;
        c.keepLeft = &keepLeft;
        c.fireMacroValue = &fireMacroValue;
        c.fireTabShown = true;
        c.lightStripVariant = s.variant != 0;
        c.showMessage = [this](ui::WindowImplBase*, std::string_view text) { messages.emplace_back(text); };
        c.hooks = &hooks;
        c.clock = &m_clock;
        return c;
    }

    // Opens the family's dialog, runs `steps` on it and returns what the page is told.
    bool runDialog(KeyEditContext& c, std::function<void(ui::headless::HeadlessWindow&)> steps) {
        system.ScriptModal(std::string(keyEditTraits(c.family).windowClass), std::move(steps));
        return ShowKeyEdit(c);
    }

    static MacroRecord macro(const std::string& name, size_t length = 8) {
        MacroRecord m;
        m.name = name;
        m.bytes = {0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00};
        m.bytes.resize(std::max<size_t>(length, 8), 0);
        return m;
    }
    // Replaces the device's macros with `names` and reads them into the model.
    void storeDeviceMacros(MouseSettings& s, const std::vector<std::string>& names) {
        std::vector<DeviceMacro> existing;
        EXPECT_TRUE(reopen(s.family()));
        manager().readMacros(s.family(), existing);
        for (size_t i = existing.size(); i > 0; --i)
            manager().deleteMacro(s.family(), static_cast<int>(i - 1));
        for (const std::string& name : names) {
            MacroRecord m = macro(name);
            EXPECT_TRUE(manager().writeMacro(s.family(), -1, DeviceMacro{utf8ToUtf16(name), m.bytes, -1}));
        }
        m_sync->ReadDeviceMacros();
    }
    std::vector<std::string> deviceMacroNames(Family family) {
        std::vector<DeviceMacro> macros;
        manager().readMacros(family, macros);
        std::vector<std::string> names;
        for (const DeviceMacro& m : macros)
            names.push_back(utf16ToUtf8(m.name));
        return names;
    }

    testing_support::TempSkin skin;
    ui::headless::HeadlessWindowSystem system;
    platform::FakeInputHooks hooks;
    std::unique_ptr<testing_support::TestWindow> owner;
    std::unique_ptr<MacroDeviceSync> m_sync;
    MacroList pageMacros;
    MacroGroupMap pageGroups;
    bool keepLeft = false;
    int fireMacroValue = 0;
    std::vector<std::string> messages;
};

inline KeyAssignment bytesOf(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3 = 0) {
    return {kind, p1, p2, p3, 0};
}
inline bool sameBytes(const KeyAssignment& a, const KeyAssignment& b) {
    return a.kind == b.kind && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
}
inline std::string show(const KeyAssignment& a) {
    return "(" + std::to_string(a.kind) + ", " + std::to_string(a.p1) + ", " + std::to_string(a.p2) + ", " +
           std::to_string(a.p3) + ")";
}

}  // namespace testing_support
