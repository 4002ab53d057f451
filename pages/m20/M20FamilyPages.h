#pragma once
// The M20-series settings pages under their family names. Each is the one M20SettingsPage
// with its family's traits; nothing else differs.

#include "pages/m20/M20SettingsPage.h"

class CDialogMouseM20Setting final : public M20SettingsPage {
public:
    CDialogMouseM20Setting(ui::WindowImplBase& owner, M20Settings& settings, M20PageServices services);
};

class CDialogMouseM20DriverSetting final : public M20SettingsPage {
public:
    CDialogMouseM20DriverSetting(ui::WindowImplBase& owner, M20Settings& settings, M20PageServices services);
};

// The page of `family` (M20 or M20_Driver).
M20SettingsPage* makeM20SettingsPage(Family family, ui::WindowImplBase& owner, M20Settings& settings,
                                     M20PageServices services);
