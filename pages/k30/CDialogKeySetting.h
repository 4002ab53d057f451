#pragma once
// The settings page of the K30 keyboard: the key grid drawn as the keyboard, two profiles,
// the lighting controls, and the buttons that write the keyboard, restore its defaults and
// move its whole image to and from a file. It opens the keyboard key dialog and the keyboard
// macro manager through its services.
//
// Sections of the implementation: construction, binding, jobs and refresh
// (CDialogKeySetting.cpp); the notification table (CDialogKeySettingNotify.cpp).
//
// Threads: controls are touched only on the user-interface thread. ReadAll and RunJob run on
// the main window's job thread (ReadAll also on the window thread for a device arrival) and
// only touch the store; the page refreshes when the main window broadcasts "Update_Profile"
// after the job. Import, reset and export are jobs too, so the window never waits for the
// keyboard; the busy animation runs until the job's end.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pages/k30/KeyboardPageServices.h"
#include "sessions/core/FamilyDevice.h"
#include "sessions/k30/K30Store.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/GifAnim.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/WindowImplBase.h"

class CDialogKeySetting : public ui::CContainerUI,
                          public ui::INotifyUI,
                          public ui::IDialogBuilderCallback,
                          public sessions::FamilyView {
public:
    // The jobs the page asks for with "WRITE_K30DATA"; the write-all is job 0, the others are
    // the page's own.
    static constexpr int kJobWriteAll = 0;
    static constexpr int kJobImport = 1;
    static constexpr int kJobReset = 2;
    static constexpr int kJobExport = 3;

    // The page's layout; its key grid also sizes the store (KeyboardDeviceSide.h).
    static constexpr const char* kLayout = "XML\\KeyboardPage.xml";

    // Builds kLayout into the page with `owner`'s paint manager over a store its device side
    // set up (key count, defaults). The body stays disabled until a read finds the keyboard.
    CDialogKeySetting(K30Store& store, ui::WindowImplBase& owner, KeyboardPageServices services);
    ~CDialogKeySetting() override;

    // sessions::FamilyView (RunJob on the family's device thread).
    void RunJob(int job) override;
    void storeRead() override { m_readPending = true; }
    void showStore() override { onJobsFinished(); }

    void Notify(ui::TNotifyUI& msg) override;
    // The layout embeds no pages of its own.
    ui::CControlUI* CreateControl(std::string_view) override { return nullptr; }

    // Shows the store: enables the body when connected, key images, profile, lighting.
    void RefreshPage();
    // What went wrong while building the layout, or which controls it lacks; empty when fine.
    const std::string& buildError() const { return m_buildError; }
    K30Store& store() { return m_store; }

private:
    void initialise();
    void bindControls(ui::CControlUI* root);

    // Jobs
    void requestJob(int job);
    void startTransfer(int job);
    void onJobsFinished();

    // Refresh steps
    void refreshKeyImages();
    void refreshLighting();
    void showNumber(ui::CLabelUI* label, int value);

    // Notification table
    void onBroadcast(const std::string& type);
    void onClick(ui::CControlUI* sender);
    void onSelectChanged(ui::CControlUI* sender);
    void onValueChanged(ui::CControlUI* sender, bool released);
    void editKey(const std::string& keyName);
    void editFnLayer();
    void chooseImageFile(bool save);

    K30Store& m_store;
    ui::WindowImplBase& m_owner;
    ui::CPaintManagerUI& m_pm;
    KeyboardPageServices m_services;
    std::string m_buildError;

    ui::CControlUI* m_body = nullptr;  // "device_keyboard_page"
    ui::CContainerUI* m_keys = nullptr;
    std::vector<ui::CButtonUI*> m_keyButtons;
    ui::COptionUI* m_profiles[2] = {};
    ui::CComboUI* m_ledType = nullptr;
    ui::CSliderUI* m_brightness = nullptr;
    ui::CLabelUI* m_brightnessDisplay = nullptr;
    ui::CSliderUI* m_speed = nullptr;
    ui::CLabelUI* m_speedDisplay = nullptr;
    ui::COptionUI* m_sync = nullptr;
    ui::CGifAnimUI* m_busy = nullptr;

    // Set by the job thread, read on the user-interface thread after the job's end message
    // (which orders the two).
    bool m_readPending = false;
    std::optional<K30FileResult> m_transferResult;
    // The file of the import or export the page asked for.
    std::filesystem::path m_transferFile;
    bool m_busyShown = false;
};
