/*
 * In-memory pointer settings. openUserKey hands out a FakeKey that reads and writes directly in
 * one inner map of the public registry field. Each setter stores its value in the matching field,
 * appends one text line to liveChanges, and reports success.
 */
#include "platform/fake/FakePointerSystem.h"

namespace platform {
namespace {

class FakeKey final : public PointerSystem::UserKey {
public:
    // The key holds a reference to a map inside the registry, so its writes show there and it must
    // not outlive that entry.
    FakeKey(std::map<std::string, std::string>& values, bool writable)
        : m_values(values), m_writable(writable) {}
    std::optional<std::string> readText(std::string_view name) override {
        auto it = m_values.find(std::string(name));
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }
    bool writeText(std::string_view name, std::string_view value) override {
        // A key opened for reading refuses every write and leaves the map untouched.
        if (!m_writable)
            return false;
        m_values[std::string(name)] = std::string(value);
        return true;
    }

private:
    std::map<std::string, std::string>& m_values;
    bool m_writable;
};

}  // namespace

std::unique_ptr<PointerSystem::UserKey> FakePointerSystem::openUserKey(std::string_view path,
                                                                       bool forWriting) {
    const std::string key(path);
    auto it = registry.find(key);
    // Only paths already present in registry can be opened, and opening never adds one. A path
    // also listed in unopenableKeys fails as if it were missing.
    if (it == registry.end() || unopenableKeys.count(key))
        return nullptr;
    return std::make_unique<FakeKey>(it->second, forWriting);
}

bool FakePointerSystem::setMouseThresholds(const std::array<int, 3>& values) {
    thresholds = values;
    // Example: values {6, 10, 1} log "mouse 6,10,1".
    liveChanges.push_back("mouse " + std::to_string(values[0]) + "," + std::to_string(values[1]) + "," +
                          std::to_string(values[2]));
    return true;
}

bool FakePointerSystem::setMouseSpeed(int value) {
    speed = value;
    liveChanges.push_back("speed " + std::to_string(value));
    return true;
}

bool FakePointerSystem::setDoubleClickTime(int milliseconds) {
    doubleClickTime = milliseconds;
    liveChanges.push_back("doubleclick " + std::to_string(milliseconds));
    return true;
}

bool FakePointerSystem::setWheelScrollLines(int lines) {
    wheelScrollLines = lines;
    liveChanges.push_back("wheel " + std::to_string(lines));
    return true;
}

}  // namespace platform
