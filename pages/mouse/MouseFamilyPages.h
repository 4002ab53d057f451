#pragma once
// The settings pages of the three encoding-A mice by their family names. Each is the one
// MouseSettingsPage with its family's traits and process-wide store.
#include "pages/mouse/MouseSettingsPage.h"

class CDialogMouseM72Setting : public MouseSettingsPage {
public:
    CDialogMouseM72Setting(ui::WindowImplBase& owner, MouseSettings& settings, MousePageServices services)
        : MouseSettingsPage(mousePageTraits(Family::M72), settings, owner, std::move(services)) {}
};

class CDialogMouseM41Setting : public MouseSettingsPage {
public:
    CDialogMouseM41Setting(ui::WindowImplBase& owner, MouseSettings& settings, MousePageServices services)
        : MouseSettingsPage(mousePageTraits(Family::M41), settings, owner, std::move(services)) {}
};

class CDialogMouseM43Setting : public MouseSettingsPage {
public:
    CDialogMouseM43Setting(ui::WindowImplBase& owner, MouseSettings& settings, MousePageServices services)
        : MouseSettingsPage(mousePageTraits(Family::M43), settings, owner, std::move(services)) {}
};

// A page of `family` over `settings` with the given services.
MouseSettingsPage* makeMouseSettingsPage(Family family, ui::WindowImplBase& owner, MouseSettings& settings,
                                         MousePageServices services);
