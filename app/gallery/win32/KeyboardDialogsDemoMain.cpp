// TalvoranKeyboardDialogsDemo.exe: a developer tool that opens the keyboard key dialog and the
// keyboard macro manager on the K30 library beside it, as the keyboard page does, so they can
// be tried with real input before the page exists. After a confirmed key dialog it writes the
// keyboard as the page does (write-all).
//
//   TalvoranKeyboardDialogsDemo.exe key <hex index> <result file>  the dialog on KB_<index>
//   TalvoranKeyboardDialogsDemo.exe fn <result file>               the dialog on the FN layer (result: all FN
//   keys) TalvoranKeyboardDialogsDemo.exe macros                         the keyboard macro manager
//   TalvoranKeyboardDialogsDemo.exe read <hex index> <result file> KB_<index> as the keyboard has it
//
// A result file gets "<word> kind code text | macro bytes" for the key after the step, where
// <word> is ok, cancel, device or absent.
#include "ui/win32/WinApi.h"

#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/WarrningMessage.h"
#include "keys/CurrentLanguage.h"
#include "platform/Paths.h"
#include "screens/k30/KeyboardDialogs.h"
#include "sessions/k30/K30Store.h"
#include "ui/TextTable.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32WindowSystem.h"

namespace {

constexpr int kKeyCount = 104;

class DemoPage : public ui::WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "TalvoranKeyboardDialogsDemo"; }
    std::string GetSkinFile() const override { return "XML\\KeyboardDialogsDemo.xml"; }
    void Notify(ui::TNotifyUI& msg) override {
        if (msg.sType == "click" && msg.pSender && msg.pSender->GetName() == "closebtn")
            Close(1);
    }
    void OnFinalMessage() override { PostQuitMessage(0); }
    void SetStatus(const std::string& text) {
        if (ui::CControlUI* label = m_pm.FindControl("demo_status"))
            label->SetText(text);
    }
};

void writeResult(const std::wstring& path, const std::string& word, const KeyboardKeyRecord& key) {
    std::ofstream out(std::filesystem::path(path), std::ios::trunc);
    char code[8];
    std::snprintf(code, sizeof code, "%02X", key.code);
    out << word << ' ' << key.kind << ' ' << code << ' ' << key.displayText << " |";
    if (key.macro)
        for (uint8_t b : key.macro->bytes) {
            std::snprintf(code, sizeof code, " %02X", b);
            out << code;
        }
    out << '\n';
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
    const std::wstring mode = argc > 0 ? argv[0] : L"macros";
    const int index = argc > 1 && mode != L"fn" ? static_cast<int>(std::wcstol(argv[1], nullptr, 16)) : 0;
    const std::wstring resultFile = argc > 2                    ? argv[2]
                                    : argc > 1 && mode == L"fn" ? argv[1]
                                                                : L"k30-result.txt";

    K30Store& store = K30Store::Instance();
    store.keyCount = kKeyCount;
    store.loadDefaults();
    const bool connected = store.ReadAll();
    KeyboardKeyRecord& key = store.keyMaps[0][K30Store::keyName(index)];
    if (mode == L"read") {
        writeResult(resultFile, connected ? "device" : "absent", key);
        return connected ? 0 : 1;
    }

    DemoPage page;
    if (!page.Create(nullptr, "Talvoran keyboard dialogs demo", ui::kStylePopup | ui::kStyleMinimizeBox,
                     {})) {
        MessageBoxW(nullptr, ui::win32::Widen(page.GetBuildError()).c_str(), L"Talvoran", MB_ICONERROR);
        return 1;
    }
    page.CenterWindow();
    page.ShowWindow(true, true);
    page.SetStatus(connected ? "K30 keyboard dialogs" : "The K30 library did not open the keyboard");

    KeyboardDialogServices services;
    services.showMessage = [](ui::WindowImplBase* owner, std::string_view text) {
        WarrningMessage::Ask(owner, text);
    };
    if (mode == L"macros") {
        ShowKeyboardMacroManager(&page, store, services);
    } else {
        const bool fn = mode == L"fn";
        KeyboardKeyRecord& record = fn ? store.fnMaps[store.currentProfile].at(K30Store::fnName(0)) : key;
        const bool ok = ShowKeyboardKeyEdit(&page, store, record,
                                            fn ? KeyEditOpening::FnLayer : KeyEditOpening::Key, services);
        if (ok)
            store.RunJob();  // what the page does on OK: write the keyboard and read it back
        if (fn) {            // the user may have moved to any FN key: all twelve after the step
            std::ofstream out(std::filesystem::path(resultFile), std::ios::trunc);
            out << (ok ? "ok" : "cancel");
            for (const auto& [name, fnKey] : store.fnMaps[store.currentProfile])
                out << ' ' << name << '=' << fnKey.displayText;
            out << '\n';
        } else {
            writeResult(resultFile, ok ? "ok" : "cancel", store.keyMaps[0][K30Store::keyName(index)]);
        }
    }
    page.Close(1);
    return ui::win32::RunMessageLoop();
}
