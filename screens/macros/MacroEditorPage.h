#pragma once
// What the macro file page and the macro folder page share: the content list of the selected
// macro, live recording through the input hooks, the delay and loop settings, and inserting,
// editing and deleting events. Every change ends with the stream re-encoded, the macro handed
// to the device (when it is there) and its file rewritten; the page kind decides which file.
//
// The page is a container that builds its own layout when it joins a window, and listens to
// that window's notifications, taking those whose sender names end in its family code.

#include <functional>
#include <memory>
#include <string>

#include "device/FamilyRegistry.h"
#include "macros/IMacroDeviceSync.h"
#include "macros/MacroBulkDelays.h"
#include "macros/MacroCodec.h"
#include "macros/MacroPreview.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroRoot.h"
#include "macros/MacroScreenTraits.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/InputHooks.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/WindowImplBase.h"

class MacroListUI;
namespace ui {
class CListUI;
}

// The services a macro page uses, handed in by the family page that creates it.
struct MacroPageServices {
    IMacroDeviceSync& sync;
    platform::InputHooks& hooks = platform::systemInputHooks();
    platform::FileDialogs& dialogs = platform::systemFileDialogs();
    platform::Clock& clock = platform::systemClock();
    MacroStorage storage = systemMacroStorage();
    // The program's message box: a macro file that could not be written is named here.
    std::function<void(const std::string& text)> showMessage;
};

class MacroEditorPage : public ui::CContainerUI, public ui::INotifyUI, public ui::IDialogBuilderCallback {
public:
    ~MacroEditorPage() override;

    void SetManager(ui::CPaintManagerUI* manager, ui::CControlUI* parent) override;
    ui::CControlUI* CreateControl(std::string_view tag) override;
    void Notify(ui::TNotifyUI& msg) override;

    Family family() const { return m_traits.family; }
    bool isRecording() const { return m_recorder.recording(); }
    int loopMode() const { return m_loopMode; }
    int delayMode() const { return m_recorder.delayMode(); }
    // Why the layout could not be built (empty when it was).
    const std::string& buildError() const { return m_buildError; }
    // The room the selected macro takes on the device, as the page shows it now (an empty
    // room without a selected macro).
    const MacroRoom& room() const { return m_room; }
    // The safe preview ("macro_try"): what has arrived in the test area, and whether it plays.
    const MacroPreviewArea& previewArea() const { return m_previewArea; }
    bool isPreviewing() const { return m_preview != nullptr; }

    // The page drives the preview on a toolkit timer of its own.
    static constexpr unsigned kPreviewTimer = 35;
    void DoEvent(ui::TEventUI& event) override;

protected:
    MacroEditorPage(Family family, ui::WindowImplBase* owner, MacroPageServices services);

    // The page kind's part.
    virtual std::string skinFile() const = 0;
    virtual void onBuilt() = 0;
    // The macro whose events the content list shows, or null.
    virtual MacroRecord* selectedMacro() = 0;
    // Rewrites the file that holds the selected macro.
    virtual void saveSelected() = 0;
    // Notifications of the page kind; true when handled.
    virtual bool notifyPage(ui::TNotifyUI& msg, const std::string& base) = 0;
    // The list control that names the macros (a list or a tree).
    virtual ui::CControlUI* infoList() const = 0;

    // Shared operations for the page kinds.
    ui::CControlUI* find(std::string_view base) const;
    void showMacro(const MacroRecord* record);
    void clearContent();
    // Re-encodes the content list into the selected macro, uploads and saves it.
    void commitContent();
    // Hands the selected macro to the device and rewrites its file.
    void uploadAndSave();
    // Runs `body` with the edit container disabled (a dialog is open).
    void whileDialogOpen(const std::function<void()>& body);
    // Shows `text` in the program's message box.
    void tell(const std::string& text);
    void openMenu(ui::TNotifyUI& msg);
    ui::WindowImplBase* owner() const { return m_owner; }
    platform::FileDialogs& dialogs() { return m_services.dialogs; }
    IMacroDeviceSync& sync() { return m_services.sync; }
    const MacroStorage& storage() const { return m_services.storage; }
    std::vector<uint8_t> emptyStream() const;
    // Shows how much room the selected macro takes on the device.
    void refreshRoom();

    const MacroScreenTraits& m_traits;
    MacroListUI* m_content = nullptr;

private:
    bool isOverRecordButton(int screenX, int screenY) const;
    void startRecording();
    void stopRecording();
    void setRecordButtonLook(bool recording);
    void setRecordingLocks(bool recording);
    void appendRecorded(size_t count);
    void insertEvent(int index);
    void editEvent();
    void deleteEvent();
    void applyLoop();
    void selectLoopMode(int mode);
    void onDelayEditChanged();
    void onCountEditChanged();
    int countFromEdit() const;
    int fixedDelayMs() const;
    std::vector<MacroEvent> contentEvents() const;
    void addContentItem(const MacroEvent& event, int position);
    bool isKeyboardMoveY(int position) const;
    bool handleShared(ui::TNotifyUI& msg, const std::string& base);
    void bulkDelays(BulkDelayOp op);
    void replaceContent(const std::vector<MacroEvent>& events);
    void startPreview();
    void stopPreview();
    void previewStep();
    void showPreviewArea();
    void setText(std::string_view base, const std::string& text);

    ui::WindowImplBase* m_owner;
    MacroPageServices m_services;
    MacroRecorder m_recorder;
    std::unique_ptr<platform::InputHooks::Hook> m_keyboardHook;
    std::unique_ptr<platform::InputHooks::Hook> m_mouseHook;
    int m_loopMode = 0;
    bool m_stop = false;  // encoding B: the stop/continue pair
    bool m_built = false;
    std::string m_buildError;
    MacroRoom m_room;
    std::unique_ptr<MacroPreview> m_preview;
    MacroPreviewArea m_previewArea;
};
