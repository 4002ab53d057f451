// TalvoranKeyEditDemo.exe: a developer tool that opens the key assignment dialog and the fire
// key editor of a mouse family on the device libraries beside it, as a settings page would,
// so they can be tried and tested with real input before the pages exist.
//
//   TalvoranKeyEditDemo.exe key <result file>      M72 dialog on button 4 of profile 1
//   TalvoranKeyEditDemo.exe folders <result file>  the same in profile 2, macros in folders
//   TalvoranKeyEditDemo.exe read <result file>     button 4 of profile 1 as the device has it
//   TalvoranKeyEditDemo.exe clear <result file>    sets that button to "disabled" first
//   TalvoranKeyEditDemo.exe fire41                 the M41 fire key editor on preset 6
//
// A result file gets "ok kind p1 p2 p3" (or "cancel ..."), the record after the dialog.
#include "ui/win32/WinApi.h"

#include <shellapi.h>

#include <fstream>
#include <string>

#include "app/WarrningMessage.h"
#include "keys/CurrentLanguage.h"
#include "macros/DeviceMacroNames.h"
#include "platform/Paths.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "screens/keyedit/MouseKeyEdit.h"
#include "sessions/mouse/FamilySettings.h"
#include "sessions/mouse/MacroDeviceSync.h"
#include "ui/TextTable.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32WindowSystem.h"

namespace {

constexpr uint32_t kButton = 3;

class DemoPage : public ui::WindowImplBase {
public:
    explicit DemoPage(FireKeyEditContext* fire) : m_fire(fire) {}
    std::string GetWindowClassName() const override { return "TalvoranKeyEditDemo"; }
    std::string GetSkinFile() const override { return "XML\\KeyEditDemo.xml"; }
    ui::CControlUI* CreateControl(std::string_view tag) override {
        return m_fire ? FireKeyEdit::CreateFor(tag, *m_fire) : nullptr;
    }
    void Notify(ui::TNotifyUI& msg) override {
        if (msg.sType == "click" && msg.pSender && msg.pSender->GetName() == "closebtn")
            Close(1);
    }
    void OnFinalMessage() override { PostQuitMessage(0); }
    void SetStatus(const std::string& text) {
        if (ui::CControlUI* label = m_pm.FindControl("demo_status"))
            label->SetText(text);
    }

private:
    FireKeyEditContext* m_fire;
};

void writeResult(const std::wstring& path, const std::string& word, const KeyAssignment& a) {
    std::ofstream out(std::filesystem::path(path), std::ios::trunc);
    out << word << ' ' << int{a.kind} << ' ' << int{a.p1} << ' ' << int{a.p2} << ' ' << int{a.p3} << '\n';
}

std::unique_ptr<MacroRecord> demoMacro(const std::string& name) {
    auto m = std::make_unique<MacroRecord>();
    m->name = name;
    m->bytes = {0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00};
    return m;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    ui::win32::Win32WindowSystem system(instance);
    ui::CPaintManagerUI::SetResourcePath(platform::programFolderPath() / "res" / "Skin");
    system.ApplyDisplayScale();
    ui::TextTable::Global().LoadFile(ui::CPaintManagerUI::ResolveSkinPath("Languages\\English.xml"));
    setCurrentLanguageName("English");
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine, &argc);
    const std::wstring mode = argc > 0 ? argv[0] : L"key";
    const std::wstring resultFile = argc > 1 ? argv[1] : L"keyedit-result.txt";

    DLLFunctionManager& manager = DLLFunctionManager::GetInstance();
    MouseSettingsServices services;
    services.clock = &platform::systemClock();
    const Family family = mode == L"fire41" ? Family::M41 : Family::M72;
    std::unique_ptr<MouseSettings> store;
    if (family == Family::M41)
        store = std::make_unique<M41Settings>(manager, services);
    else
        store = std::make_unique<M72Settings>(manager, services);
    store->keyCount = 6;
    const bool connected = store->ReadAll();

    if (mode == L"clear" && connected) {
        const KeyBytes disabled{0, 0, 0, 0};
        manager.writeKeyAssignment(Family::M72, 0, static_cast<int>(kButton), &disabled);
        store->ReadAll();
    }
    if (mode == L"read" || mode == L"clear") {
        const KeyAssignment a =
            store->keyMaps[0].size() > kButton ? store->keyMaps[0][kButton] : KeyAssignment{};
        writeResult(resultFile, connected ? "device" : "absent", a);
        return connected ? 0 : 1;
    }

    FireKeyEditContext fire;
    fire.family = family;
    fire.records = &store->fireMacros;
    fire.profile2 = &store->keyMaps[1];
    fire.manager = &manager;
    bool keepLeft = false;
    fire.keepLeft = &keepLeft;
    DemoPage page(family == Family::M41 ? &fire : nullptr);
    if (!page.Create(nullptr, "Talvoran key assignment demo", ui::kStylePopup | ui::kStyleMinimizeBox, {})) {
        MessageBoxW(nullptr, ui::win32::Widen(page.GetBuildError()).c_str(), L"Talvoran", MB_ICONERROR);
        return 1;
    }
    fire.window = &page;
    page.CenterWindow();
    page.ShowWindow(true, true);

    if (family == Family::M41) {
        page.SetStatus(connected ? "M41 fire key editor, preset 6"
                                 : "The M41 library did not open the device");
        if (auto* panel = dynamic_cast<FireKeyEdit*>(page.GetPaintManager().GetRoot()->FindControl(
                [](ui::CControlUI* c) { return dynamic_cast<FireKeyEdit*>(c) != nullptr; })))
            panel->LoadPreset(6);
        return ui::win32::RunMessageLoop();
    }

    // The M72 page's key grid: a left click, a right click, the rest as the device has them.
    for (auto& keys : store->keyMaps)
        while (keys.size() < 6)
            keys.push_back({0, 0, 0, 0, static_cast<uint32_t>(keys.size())});
    store->keyMaps[0][0] = {1, 1, 0, 0, 0};
    store->keyMaps[1][0] = {1, 1, 0, 0, 0};
    MacroDeviceSync sync(*store);
    MacroGroupMap groups;
    groups["Shooters.hex"].push_back(demoMacro("Spray"));
    groups["Shooters.hex"].push_back(demoMacro("Tap"));
    groups["Office.hex"].push_back(demoMacro("Copy"));
    int fireMacroValue = 0;

    const bool folders = mode == L"folders";
    KeyEditContext context;
    context.family = Family::M72;
    context.parent = &page;
    context.keyMode = folders ? 1 : 0;
    context.keyLists = {&store->keyMaps[0], &store->keyMaps[1], nullptr};
    context.record = &store->keyMaps[static_cast<size_t>(context.keyMode)][kButton];
    context.deviceMacros = &store->deviceMacros;
    context.macroMode = folders ? MacroManagerMode::Folders : MacroManagerMode::Files;
    context.macroFolders = &groups;
    context.macroSync = &sync;
    context.fireSlots = &store->fireSlots;
    context.keepLeft = &keepLeft;
    context.fireMacroValue = &fireMacroValue;
    context.showMessage = [](ui::WindowImplBase* owner, std::string_view text) {
        WarrningMessage::Ask(owner, text);
    };
    page.SetStatus(connected ? "Button 4: the key assignment dialog is open"
                             : "The M72 library did not open the device");

    const bool ok = ShowKeyEdit(context);
    if (ok) {
        // What the page does on OK: write the button to the device.
        const KeyAssignment& a = *context.record;
        const KeyBytes bytes{a.kind, a.p1, a.p2, a.p3};
        manager.writeKeyAssignment(Family::M72, context.keyMode, static_cast<int>(a.position), &bytes);
    }
    writeResult(resultFile, ok ? "ok" : "cancel", *context.record);
    page.Close(1);
    return ui::win32::RunMessageLoop();
}
