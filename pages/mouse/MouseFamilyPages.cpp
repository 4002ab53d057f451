/*
 * Creates the settings page of a family on the heap; only M72, M41 and M43 have one.
 */
#include "pages/mouse/MouseFamilyPages.h"

MouseSettingsPage* makeMouseSettingsPage(Family family, ui::WindowImplBase& owner, MouseSettings& settings,
                                         MousePageServices services) {
    switch (family) {
        case Family::M72:
            return new CDialogMouseM72Setting(owner, settings, std::move(services));
        case Family::M41:
            return new CDialogMouseM41Setting(owner, settings, std::move(services));
        case Family::M43:
            return new CDialogMouseM43Setting(owner, settings, std::move(services));
        case Family::K30:
        case Family::M20:
        case Family::M20_Driver:
            // K30 and the M20 families fall through to nullptr, so a caller must check the result.
            break;
    }
    return nullptr;
}
