#pragma once
// Changes the program holds that a device does not hold yet (the keyboard's edits before its
// write-all, what an M20-series mouse keeps aside until its commit): the question asked
// before they would be lost, and its texts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "device/FamilyRegistry.h"

enum class HeldChangesChoice : uint8_t {
    Write,    // write them to the devices first
    Discard,  // let them go
    Stay,     // keep them: the window stays open, or the replugged device is not read
};

// When the question comes up.
enum class HeldChangesMoment : uint8_t {
    Closing,    // the program is about to end
    Replugged,  // a device came back, and reading it would replace them
};

// Shows `text` and the three choices; the window's own box when empty.
using AskHeldChanges = std::function<HeldChangesChoice(HeldChangesMoment moment, const std::string& text)>;

// The question's text for `families` ("K30, M20_Driver"), in the current language.
std::string heldChangesQuestion(HeldChangesMoment moment, const std::vector<Family>& families);
// The text of a third button: "Stay" when closing, "Keep" for a replugged device.
std::string heldChangesStayText(HeldChangesMoment moment);
// Writing them was refused: they are still held.
std::string heldChangesNotWrittenText(const std::vector<Family>& families);
// A mouse went away with what it kept aside until its commit.
std::string changesLostWithDeviceText(Family family);
