#include "app/FamilyProfileSwitch.h"

#include "app/MainFrame.h"
#include "device/DLLFunctionManager.h"
#include "sessions/k30/K30Store.h"
#include "sessions/m20/M20Settings.h"
#include "sessions/mouse/FamilySettings.h"

namespace {

// How each family's model holds its active profile and which write changes it.
struct ProfileModelTraits {
    Family family;
    int& (*activeProfile)();
    int (*profileCount)();
    // The device write, on a job thread; true when the device took it.
    bool (*write)(int profile);
};

template <Family F>
constexpr ProfileModelTraits mouseTraits() {
    return {.family = F,
            .activeProfile = []() -> int& { return mouseSettings(F).keyMode; },
            .profileCount = [] { return mouseSettings(F).keyProfileCount(); },
            .write = [](int profile) { return DLLFunctionManager::GetInstance().writeKeyMode(F, profile); }};
}

template <Family F>
constexpr ProfileModelTraits m20Traits() {
    return {
        .family = F,
        .activeProfile = []() -> int& { return M20Settings::Instance(F).keyMode; },
        .profileCount = [] { return 2; },
        .write = [](int profile) { return DLLFunctionManager::GetInstance().writeM20KeyMode(F, profile); }};
}

constexpr FamilyTable<ProfileModelTraits> kProfileModels{
    {.family = Family::K30,
     .activeProfile = []() -> int& { return K30Store::Instance().currentProfile; },
     .profileCount = [] { return 2; },
     .write = [](int profile) { return K30Store::Instance().switchProfile(profile); }},
    m20Traits<Family::M20>(),
    m20Traits<Family::M20_Driver>(),
    mouseTraits<Family::M41>(),
    mouseTraits<Family::M43>(),
    mouseTraits<Family::M72>(),
};

}  // namespace

bool FamilyProfileSwitch::ready() const {
    // The family's device side, whether its page was ever built; a busy family takes the
    // switch after its work (its session queues it).
    const sessions::FamilyDevice* device = m_frame.device(m_family);
    return device && device->connected();
}

int FamilyProfileSwitch::activeProfile() const {
    return kProfileModels[m_family].activeProfile();
}

int FamilyProfileSwitch::profileCount() const {
    return kProfileModels[m_family].profileCount();
}

void FamilyProfileSwitch::switchTo(int profile) {
    // The job only writes; the model takes the profile on the window thread when the job
    // ends, before the pages refresh.
    const ProfileModelTraits& traits = kProfileModels[m_family];
    auto post = m_frame.uiPoster();
    m_frame.StartQuietJob(m_family, "profile", [&traits, post, profile] {
        if (traits.write(profile))
            post([&traits, profile] { traits.activeProfile() = profile; });
    });
}
