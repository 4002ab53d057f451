// The M72's key-switch modes: job 12 and the options a refresh shows selected.
//
// Five bytes (middle, back, forward, dpi, gun) go into p3 of the records of the buttons
// they concern, and two combination records tell the mouse which button switches the key
// mode or the light. The rules run in a fixed order; later rules override earlier ones.
#include "sessions/mouse/KeySwitchRules.h"

#include <algorithm>

namespace {

using O = KeySwitchOption;

constexpr ComboRecord kNoCombo{0, 0, 0, 0};
constexpr ComboRecord kBackLightCombo{14, 0, 0, 0};
constexpr ComboRecord kModeSwitchCombo{7, 0xD1, 0xF0, 0x18};

constexpr uint8_t kMouseKind = 1, kDpiKind = 9, kGunKind = 11;
constexpr uint8_t kMiddle = 4, kBack = 8, kForward = 16;

bool& option(MouseSettings& s, O o) {
    return s.keySwitch[static_cast<size_t>(o)];
}

void deselect(MouseSettings& s, O o, JobResult& result) {
    if (!option(s, o))
        return;
    option(s, o) = false;
    result.deselected.push_back(o);
}

// The key maps the job works on: profiles 1 and 2.
template <typename Fn>
void forEachRecord(MouseSettings& s, Fn fn) {
    for (size_t profile = 0; profile < 2; ++profile)
        for (KeyAssignment& r : s.keyMaps[profile])
            fn(r);
}

}  // namespace

bool writeKeySwitchModes(MouseSettings& s, JobResult& result) {
    uint8_t middle = 0, back = 0, forward = 0, dpi = 0, gun = 0;

    if (option(s, O::BackKeyLightSwitch)) {
        deselect(s, O::BackKeyModeSwitch, result);
        deselect(s, O::ForwardKeyModeSwitch, result);
        back = 2;
        s.comboRecord2 = kBackLightCombo;
    }
    forEachRecord(s, [&](KeyAssignment& r) {
        if (r.kind == kMouseKind && r.p1 == kBack)
            r.p3 = back;
    });
    if (option(s, O::MiddleKeyModeSwitch)) {
        middle = 8;
        gun = 8;
        s.comboRecord2 = kNoCombo;
        s.comboRecord4 = kModeSwitchCombo;
    }
    if (option(s, O::DpiKeyModeSwitch) || option(s, O::DpiPlusKeyModeSwitch) ||
        option(s, O::DpiMinusKeyModeSwitch)) {
        dpi = 8;
        gun = 8;
        s.comboRecord2 = kNoCombo;
        s.comboRecord4 = kModeSwitchCombo;
    }
    const bool backMode = option(s, O::BackKeyModeSwitch);
    const bool forwardMode = option(s, O::ForwardKeyModeSwitch);
    if (backMode || forwardMode) {
        deselect(s, O::BackKeyLightSwitch, result);
        if (backMode)
            back = 2;
        if (forwardMode)
            forward = 2;
        gun = 2;
        s.comboRecord4 = kNoCombo;
        s.comboRecord2 = kModeSwitchCombo;
    }

    forEachRecord(s, [&](KeyAssignment& r) {
        if (r.kind == kMouseKind && r.p1 == kMiddle)
            r.p3 = middle;
        else if (r.kind == kMouseKind && r.p1 == kBack)
            r.p3 = back;
        else if (r.kind == kMouseKind && r.p1 == kForward)
            r.p3 = forward;
        else if (r.kind == kDpiKind)
            r.p3 = dpi;
    });
    // A fire button of profile 1 decides p3 at its position in both profiles.
    KeyMap& first = s.keyMaps[0];
    KeyMap& second = s.keyMaps[1];
    for (size_t p = 0; p < first.size(); ++p) {
        if (first[p].kind != kGunKind)
            continue;
        first[p].p3 = gun;
        if (p < second.size())
            second[p].p3 = gun;
    }
    return s.manager().writeComboKeys(s.comboRecord2, s.comboRecord4);
}

namespace {

// Combination record b0 = 7 with the mode-switch bits set in b1.
bool isModeSwitch(const ComboRecord& r) {
    return r[0] == 7 && (r[1] & 0x87) == 0x81;
}

bool isMouseKey(const KeyAssignment& a, uint8_t button, uint8_t p3) {
    return a.kind == kMouseKind && a.p1 == button && a.p3 == p3;
}

bool isDpiKey(const KeyAssignment& a, uint8_t p1) {
    return a.kind == kDpiKind && a.p1 == p1 && a.p3 == 8;
}

}  // namespace

KeySwitchOptions keySwitchOptionsToSelect(const MouseSettings& s) {
    KeySwitchOptions shown{};
    auto show = [&](O o, bool recordTest, bool comboTest) {
        if (recordTest && comboTest)
            shown[static_cast<size_t>(o)] = true;
    };
    const bool record2Switches = isModeSwitch(s.comboRecord2);
    const bool record4Switches = isModeSwitch(s.comboRecord4);
    const KeyMap& first = s.keyMaps[0];
    const KeyMap& second = s.keyMaps[1];
    const size_t positions = std::max(first.size(), second.size());
    for (size_t i = 0; i < positions; ++i) {
        const KeyAssignment none{0xFF, 0xFF, 0xFF, 0xFF, 0};  // matches no rule
        const KeyAssignment& p = i < first.size() ? first[i] : none;
        const KeyAssignment& q = i < second.size() ? second[i] : none;
        show(O::BackKeyLightSwitch, isMouseKey(p, kBack, 2) || isMouseKey(q, kBack, 2),
             s.comboRecord2[0] == 14);
        show(O::MiddleKeyModeSwitch, isMouseKey(p, kMiddle, 8) || isMouseKey(q, kMiddle, 8), record4Switches);
        // Profile 1 holds 8 and profile 2 holds 2 for the back and forward mode switches.
        show(O::BackKeyModeSwitch, isMouseKey(p, kBack, 8) || isMouseKey(q, kBack, 2), record2Switches);
        show(O::ForwardKeyModeSwitch, isMouseKey(p, kForward, 8) || isMouseKey(q, kForward, 2),
             record2Switches);
        show(O::DpiKeyModeSwitch, isDpiKey(p, 0) || isDpiKey(q, 0), record4Switches);
        show(O::DpiPlusKeyModeSwitch, isDpiKey(p, 1) || isDpiKey(q, 1), record4Switches);
        show(O::DpiMinusKeyModeSwitch, isDpiKey(p, 2) || isDpiKey(q, 2), record4Switches);
        show(O::FireKeyModeSwitch, (p.kind == kGunKind && p.p3 != 0) || (q.kind == kGunKind && q.p3 != 0),
             record4Switches || record2Switches);
    }
    return shown;
}
