#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/PointerSystem.h"

namespace platform {

// Pointer settings held in plain fields, for tests: the registry as key -> name -> text,
// the live values as numbers, and a log of every live change in order.
class FakePointerSystem final : public PointerSystem {
public:
    std::map<std::string, std::map<std::string, std::string>> registry{{"Control Panel\\Mouse", {}},
                                                                       {"Control Panel\\Desktop", {}}};
    std::set<std::string> unopenableKeys;
    std::optional<std::array<int, 3>> thresholds = std::array<int, 3>{0, 0, 0};
    std::optional<int> speed = 10;
    int doubleClickTime = 500;
    int wheelScrollLines = 3;
    std::vector<std::string> liveChanges;  // "mouse 6,10,1", "speed 10", "doubleclick 550", "wheel -1"

    std::unique_ptr<UserKey> openUserKey(std::string_view path, bool forWriting) override;
    std::optional<std::array<int, 3>> mouseThresholds() override { return thresholds; }
    std::optional<int> mouseSpeed() override { return speed; }
    bool setMouseThresholds(const std::array<int, 3>& values) override;
    bool setMouseSpeed(int value) override;
    bool setDoubleClickTime(int milliseconds) override;
    bool setWheelScrollLines(int lines) override;
};

}  // namespace platform
