#include "sessions/mouse/FamilySettings.h"

// The stores live as long as the process, like the libraries they talk to.

M72Settings& M72Settings::Instance() {
    static M72Settings* settings = new M72Settings(DLLFunctionManager::GetInstance());
    return *settings;
}

M41Settings& M41Settings::Instance() {
    static M41Settings* settings = new M41Settings(DLLFunctionManager::GetInstance());
    return *settings;
}

M43Settings& M43Settings::Instance() {
    static M43Settings* settings = new M43Settings(DLLFunctionManager::GetInstance());
    return *settings;
}
