#pragma once
// One family's device as automatic switching sees it. The window thread calls these; a
// switch runs as a job of the family's model, so switchTo returns at once.

class ProfileSwitchTarget {
public:
    virtual ~ProfileSwitchTarget() = default;
    // The device is connected and its model free to take a job now (no job holds it).
    virtual bool ready() const = 0;
    // The profile (key mode) the device uses now, 0-based.
    virtual int activeProfile() const = 0;
    virtual int profileCount() const = 0;
    // Starts the write that makes `profile` active; returns at once.
    virtual void switchTo(int profile) = 0;
};
