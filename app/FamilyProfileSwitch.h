#pragma once
// Automatic switching's view of each family's device: the active profile comes from the
// family's settings model, and a switch is one small write (the key mode, the keyboard's
// profile index) run as a job of the main window, never a rewrite of the device's memory.

#include <array>
#include <memory>

#include "device/Family.h"
#include "rules/ProfileSwitchTarget.h"

class MainFrame;

class FamilyProfileSwitch final : public ProfileSwitchTarget {
public:
    FamilyProfileSwitch(MainFrame& frame, Family family) : m_frame(frame), m_family(family) {}

    // Connected (its device side read it); a busy family queues the switch.
    bool ready() const override;
    int activeProfile() const override;
    int profileCount() const override;
    void switchTo(int profile) override;

    Family family() const { return m_family; }

private:
    MainFrame& m_frame;
    Family m_family;
};

using FamilyProfileSwitches = std::array<std::unique_ptr<FamilyProfileSwitch>, kFamilyCount>;
