#pragma once
// A macro page of one family inside a headless window, over the program's own layouts, with
// fake input hooks, a fake clock, scripted file dialogs, a private macro folder and a device
// sync that records what the page asked of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "macros/MacroFile.h"
#include "platform/Paths.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeInputHooks.h"
#include "screens/macros/MacroEditDialog.h"
#include "screens/macros/MacroFilePage.h"
#include "screens/macros/MacroFolderPage.h"
#include "screens/macros/MacroListUI.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/List.h"

namespace macrotest {

// The program's own skin: the source tree's in native tests, the one beside the test program
// under Wine.
inline std::filesystem::path macroSkinDir() {
#ifdef TALVORAN_SKIN_DIR
    return TALVORAN_SKIN_DIR;
#else
    return platform::programFolderPath() / "res" / "Skin";
#endif
}

// What a page asked of the device, in order: "upload Name", "rename Name", "delete Name".
class RecordingSync final : public IMacroDeviceSync {
public:
    void ReadDeviceMacros() override { calls.push_back("read"); }
    bool UploadMacro(MacroRecord& r) override {
        calls.push_back("upload " + r.name);
        if (r.deviceIndex != -1)
            uploaded.push_back(r.bytes);
        return true;
    }
    void SetDeviceMacroName(const MacroRecord& r) override { calls.push_back("rename " + r.name); }
    void DeleteDeviceMacro(MacroRecord& r) override { calls.push_back("delete " + r.name); }
    // The key dialog's part of the interface; the macro screens never call it.
    std::optional<int> PlaceMacro(MacroRecord&) override { return std::nullopt; }
    void ReleaseButtonMacro(int, uint32_t) override {}
    // The room is the one macro's limits and a memory of `capacity` bytes that `stored`
    // bytes of other macros use.
    MacroRoom roomFor(const MacroRecord& r) override {
        MacroRoom room = measureMacro(r, byteLimit, nameLimit);
        room.memoryUsed = stored;
        room.memoryNeeded = r.bytes.size();
        room.memoryCapacity = capacity;
        if (room.fits() && stored + r.bytes.size() > capacity)
            room.breaks = MacroRoomLimit::MemoryFull;
        return room;
    }
    MacroNameLookup& macroNames() override { return m_names; }
    size_t byteLimit = 488, nameLimit = 8, stored = 0, capacity = 992;
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> uploaded;

private:
    struct NoNames final : MacroNameLookup {
        std::optional<std::string> macroName(uint16_t) override { return std::nullopt; }
    } m_names;
};

inline std::string code(Family f) {
    return std::string(familyInfo(f).code);
}

class MacroPageTest : public testing_support::ToolkitTest {
protected:
    // The windows (and the pages in them) go before the fakes they use.
    ~MacroPageTest() override { windows.clear(); }

    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(macroSkinDir() / "XML"))
            std::filesystem::copy_file(entry.path(), skin.Dir() / "XML" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // A window holding the file page of `family` over `macros`.
    MacroFilePage& openFilePage(Family family) {
        MacroEditorPage& page =
            openPage(family, "MacroSettingFilePage_", [&](testing_support::TestWindow& w) {
                return new MacroFilePage(family, &w, macros, services());
            });
        return static_cast<MacroFilePage&>(page);
    }
    // A window holding the folder page of `family` over `groups`.
    MacroFolderPage& openFolderPage(Family family) {
        MacroEditorPage& page =
            openPage(family, "MacroSettingFolderPage_", [&](testing_support::TestWindow& w) {
                return new MacroFolderPage(
                    family, &w, groups, services(),
                    {[this] { return randomTime; }, [this](int v) { randomTime = v; }});
            });
        return static_cast<MacroFolderPage&>(page);
    }
    MacroPageServices services() {
        return {.sync = sync,
                .hooks = hooks,
                .dialogs = dialogs,
                .clock = clock,
                .storage = {root.path(), root.path() / "program"},
                .showMessage = [this](const std::string& text) { messages.push_back(text); }};
    }
    MacroEditorPage& openPage(Family family, const std::string& tagBase,
                              std::function<MacroEditorPage*(testing_support::TestWindow&)> make) {
        m_family = family;
        const std::string tag = tagBase + code(family);
        skin.Write("XML\\host.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"1100,460\">"
                   "<Include source=\"XML\\Styles.xml\"/><VerticalLayout name=\"root\"><" +
                       tag + "/></VerticalLayout></Window>");
        windows.push_back(std::make_unique<testing_support::TestWindow>("XML\\host.xml"));
        testing_support::TestWindow& w = *windows.back();
        w.customTags[tag] = [this, make, &w] {
            m_page = make(w);
            return m_page;
        };
        EXPECT_TRUE(w.Create(nullptr, "Host", ui::kStyleVisible | ui::kStyleOverlapped, {0, 0, 1100, 460}))
            << w.GetBuildError();
        EXPECT_NE(m_page, nullptr);
        EXPECT_EQ(m_page->buildError(), "");
        m_window = &w;
        return *m_page;
    }

    std::string name(std::string_view base) const { return std::string(base) + "_" + code(m_family); }
    ui::headless::HeadlessWindow& host() { return Host(*m_window); }
    ui::CControlUI* find(std::string_view base) {
        return m_window->GetPaintManager().FindControl(name(base));
    }
    MacroListUI& content() { return *dynamic_cast<MacroListUI*>(find("Macro_Content_list")); }
    ui::CListUI& names() { return *dynamic_cast<ui::CListUI*>(find("Macro_Info_list")); }
    void selectMacro(int index) {
        names().SelectItem(index, false, true);
        system.PumpUntilIdle();
    }
    void addMacro(const std::string& macroName, std::vector<uint8_t> bytes, int deviceIndex = -1) {
        macros.push_back(
            std::make_unique<MacroRecord>(MacroRecord{macroName, std::move(bytes), deviceIndex}));
    }
    // Posts a notification as the context menu does, and lets the page handle it.
    void post(ui::CControlUI& sender, const std::string& type) {
        m_window->GetPaintManager().SendNotify(&sender, type, 0, 0, true);
        system.PumpUntilIdle();
    }
    std::vector<MacroEvent> shownEvents() {
        std::vector<MacroEvent> events;
        for (int i = 0; i < content().NodeCount(); ++i)
            events.push_back({content().NodeAt(i)->type, content().NodeAt(i)->value});
        return events;
    }
    // The all-macros file as the page wrote it.
    MacroList savedFile() {
        MacroList list;
        LoadMacroFile(macroFamilyTraits(macroScreenTraits(m_family).family).family,
                      root / std::string(macroFamilyTraits(macroScreenTraits(m_family).family).allMacrosFile),
                      list);
        return list;
    }
    // Answers the next edit dialog of the family: `fill` runs on it, then OK is clicked.
    void answerDialog(std::function<void(ui::headless::HeadlessWindow&)> fill) {
        system.ScriptModal("MacroEdit_" + code(m_family), [this, fill](ui::headless::HeadlessWindow& w) {
            fill(w);
            w.Click("btn_ok_" + code(m_family));
        });
    }
    void answerText(const std::string& text) {
        answerDialog([this, text](ui::headless::HeadlessWindow& w) {
            w.Type("result_value_" + code(m_family), text);
        });
    }

    testing_support::TempFolder root;
    MacroList macros;
    RecordingSync sync;
    platform::FakeInputHooks hooks;
    platform::FakeFileDialogs dialogs;
    platform::FakeClock clock;
    Family m_family = Family::M72;
    MacroEditorPage* m_page = nullptr;
    MacroGroupMap groups;
    int randomTime = 0;
    std::vector<std::string> messages;  // what the page showed in the message box
    testing_support::TestWindow* m_window = nullptr;
};

}  // namespace macrotest
