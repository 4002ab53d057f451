/*
 * Gives each M20-series family its own page class, and adds a factory that picks between them.
 * Both classes pass their family's traits from m20PageTraits to the single M20SettingsPage
 * constructor, which builds the whole page.
 */
#include "pages/m20/M20FamilyPages.h"

#include <utility>

CDialogMouseM20Setting::CDialogMouseM20Setting(ui::WindowImplBase& owner, M20Settings& settings,
                                               M20PageServices services)
    : M20SettingsPage(m20PageTraits(Family::M20), settings, owner, std::move(services)) {}

CDialogMouseM20DriverSetting::CDialogMouseM20DriverSetting(ui::WindowImplBase& owner, M20Settings& settings,
                                                           M20PageServices services)
    : M20SettingsPage(m20PageTraits(Family::M20_Driver), settings, owner, std::move(services)) {}

M20SettingsPage* makeM20SettingsPage(Family family, ui::WindowImplBase& owner, M20Settings& settings,
                                     M20PageServices services) {
    // M20_Driver is the only family tested here; any other family value gets the M20 page.
    if (family == Family::M20_Driver)
        return new CDialogMouseM20DriverSetting(owner, settings, std::move(services));
    return new CDialogMouseM20Setting(owner, settings, std::move(services));
}
