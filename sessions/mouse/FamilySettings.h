#pragma once
// The settings models of the three encoding-A mice. Everything they do is MouseSettings
// with the family's descriptor; each family has one store per process.

#include "sessions/mouse/MouseSettings.h"

class M72Settings : public MouseSettings {
public:
    explicit M72Settings(DLLFunctionManager& manager, MouseSettingsServices services = {})
        : MouseSettings(mouseFamilyDescriptor(Family::M72), manager, std::move(services)) {}
    // The process's M72 store, bound to the process's libraries.
    static M72Settings& Instance();
};

class M41Settings : public MouseSettings {
public:
    explicit M41Settings(DLLFunctionManager& manager, MouseSettingsServices services = {})
        : MouseSettings(mouseFamilyDescriptor(Family::M41), manager, std::move(services)) {}
    static M41Settings& Instance();
};

class M43Settings : public MouseSettings {
public:
    explicit M43Settings(DLLFunctionManager& manager, MouseSettingsServices services = {})
        : MouseSettings(mouseFamilyDescriptor(Family::M43), manager, std::move(services)) {}
    static M43Settings& Instance();
};

// The process's store of an encoding-A mouse (M41, M43 or M72); any other family is a
// programming error.
MouseSettings& mouseSettings(Family family);
