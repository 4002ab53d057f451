// TalvoranGallery.exe: one window over the skin's gallery layout. Every notification is
// shown in the status line, so the tool also shows what a page would receive.
#include "ui/win32/WinApi.h"

#include <string>

#include "platform/Paths.h"
#include "screens/colour/ColorPicker.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/Slider.h"
#include "ui/WindowImplBase.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32WindowSystem.h"

namespace {

// A window built from the gallery layout that reports every notification except mouse enter and
// leave in its "status" control, so the tool shows what a page would receive; closing it ends the
// message loop through OnFinalMessage.
class GalleryWindow : public ui::WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "TalvoranGallery"; }
    std::string GetSkinFile() const override { return "XML\\Gallery.xml"; }

    void InitWindow() override {
        // Selects the second item (index 1) of that list at start; when the layout has no control
        // of that name, or it is not a list, nothing happens.
        if (auto* list = dynamic_cast<ui::CListUI*>(m_pm.FindControl("Macro_Info_list_M72")))
            list->SelectItem(1, false, false);
    }

    void Notify(ui::TNotifyUI& msg) override {
        // A notification without a sender gets an empty name, which the status line shows as
        // "(unnamed)".
        std::string name = msg.pSender ? msg.pSender->GetName() : std::string();
        if (msg.sType == "click" && name == "closebtn") {
            Close(1);
            return;
        }
        if (msg.sType == "click" && name == "minbtn") {
            SendMessage(ui::kMsgSysCommand, ui::kSysCommandMinimize, 0);
            return;
        }
        // Both the dragging and the final value update the label, so it follows the thumb: a
        // slider value of 2 shows "DPI 200". There is no return, so the status line reports these
        // too.
        if ((msg.sType == "valuechanging" || msg.sType == "valuechanged") && name == "dpi_slider") {
            auto* slider = static_cast<ui::CSliderUI*>(msg.pSender);
            if (auto* label = m_pm.FindControl("dpi_value"))
                label->SetText("DPI " + std::to_string(slider->GetValue() * 100));
        }
        if (msg.sType == "mouseenter" || msg.sType == "mouseleave")
            return;  // too many to read
        if (auto* status = m_pm.FindControl("status"))
            status->SetText("Last notification: \"" + msg.sType + "\" from " +
                            (name.empty() ? "(unnamed)" : name) + ", wParam " + std::to_string(msg.wParam) +
                            ", lParam " + std::to_string(msg.lParam));
    }

    // The quit message ends RunMessageLoop in wWinMain, which then returns.
    void OnFinalMessage() override { PostQuitMessage(0); }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    ui::win32::Win32WindowSystem system(instance);
    ui::CPaintManagerUI::SetResourcePath(platform::programFolderPath() / "res" / "Skin");
    system.ApplyDisplayScale();
    // Arguments: "150" forces the 150 % scale whatever the display; "picker" opens the colour
    // picker over the gallery at once (to see it at the display's scale).
    const std::wstring arguments = commandLine ? commandLine : L"";
    // A substring search over the whole command line, so "150" and "picker" can be given together
    // in either order. Setting the scale after ApplyDisplayScale makes it replace the display's
    // scale.
    if (arguments.find(L"150") != std::wstring::npos)
        ui::CPaintManagerUI::SetScale(150);
    GalleryWindow window;
    // When the layout cannot be built, the build error is shown and the process ends with 1 before
    // any window appears.
    if (!window.Create(nullptr, "Talvoran skin gallery", ui::kStylePopup | ui::kStyleMinimizeBox, {})) {
        MessageBoxW(nullptr, ui::win32::Widen(window.GetBuildError()).c_str(), L"Talvoran skin gallery",
                    MB_ICONERROR);
        return 1;
    }
    window.CenterWindow();
    window.ShowWindow(true, true);
    if (arguments.find(L"picker") != std::wstring::npos) {
        Argb colour = 0xFFE8364A;
        // The picker opens only after the gallery is shown, so it sits over a visible window.
        ColorPicker::Pick(&window, colour);
    }
    return ui::win32::RunMessageLoop();
}
