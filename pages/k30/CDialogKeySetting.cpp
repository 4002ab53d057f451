// CDialogKeySetting: construction, binding of the layout, the jobs the page asks for and the
// refresh of its controls from the keyboard store.
#include "pages/k30/CDialogKeySetting.h"

#include <utility>

#include "device/FamilyRegistry.h"
#include "ui/ControlBinder.h"
#include "ui/LayoutNotice.h"
#include "ui/PaintManager.h"
#include "ui/TextTable.h"

namespace {

constexpr uint32_t kSpaceBar = 0x2C;

// Key looks; the corners keep the rounded edges when a key is wider than the image.
constexpr const char* kKeyNormal = "file='Image\\key_normal.png' corner='6,6,6,6'";
constexpr const char* kKeyChanged = "file='Image\\key_change.png' corner='6,6,6,6'";
constexpr const char* kSpaceNormal = "file='Image\\key_normal_Spacebar.png' corner='6,6,6,6'";
constexpr const char* kSpaceChanged = "file='Image\\key_change_Spacebar.png' corner='6,6,6,6'";

// The toolkit draws a control by its own enabled state, so a disconnected page greys out every
// control of its body, not only the body: the user sees that the keyboard is gone. Keys keep
// their images, drawn faded.
void setTreeEnabled(ui::CControlUI* control, bool enabled) {
    control->SetEnabled(enabled);
    if (auto* box = dynamic_cast<ui::CContainerUI*>(control))
        for (int i = 0; i < box->GetCount(); ++i)
            setTreeEnabled(box->GetItemAt(i), enabled);
}

}  // namespace

CDialogKeySetting::CDialogKeySetting(K30Store& store, ui::WindowImplBase& owner,
                                     KeyboardPageServices services)
    : m_store(store), m_owner(owner), m_pm(owner.GetPaintManager()), m_services(std::move(services)) {
    initialise();
}

CDialogKeySetting::~CDialogKeySetting() {
    m_pm.RemoveNotifier(this);
}

void CDialogKeySetting::initialise() {
    SetManager(&m_pm, nullptr);
    m_pm.AddNotifier(this);
    ui::CDialogBuilder builder;
    ui::BuildResult built = builder.Create(kLayout, this, &m_pm);
    if (!built) {
        m_buildError = built.error;
        ui::ShowLayoutNotice(*this, "layout_error_K30", "*680", m_buildError);
        return;
    }
    Add(built.root);
    bindControls(built.root);
    if (!m_buildError.empty()) {
        if (m_services.debugOutput)
            m_services.debugOutput(std::string(kLayout) + ": " + m_buildError + "\n");
        ui::ShowLayoutNotice(*this, "layout_error_K30", "*680", std::string(kLayout) + ": " + m_buildError);
        return;
    }
    setTreeEnabled(m_body, false);
}

void CDialogKeySetting::bindControls(ui::CControlUI* root) {
    ui::ControlBinder bind(root);
    m_body = bind.Bind<ui::CControlUI>("device_keyboard_page");
    m_keys = bind.Bind<ui::CContainerUI>("key_button_container");
    m_profiles[0] = bind.Bind<ui::COptionUI>("profile0");
    m_profiles[1] = bind.Bind<ui::COptionUI>("profile1");
    m_ledType = bind.Bind<ui::CComboUI>("led_type_combo");
    m_brightness = bind.Bind<ui::CSliderUI>("led_light");
    m_brightnessDisplay = bind.Bind<ui::CLabelUI>("led_light_display");
    m_speed = bind.Bind<ui::CSliderUI>("led_Speed");
    m_speedDisplay = bind.Bind<ui::CLabelUI>("led_Speed_dispaly");  // the layout's spelling
    m_sync = bind.Bind<ui::COptionUI>("led_sync");
    m_busy = bind.Bind<ui::CGifAnimUI>("loading_gif");
    for (const char* button : {"FN_Setting", "macro_manager", "write_data_K30", "reset_data_K30",
                               "save_data_K30", "import_data_K30"})
        bind.Bind<ui::CButtonUI>(button);
    if (m_keys) {
        for (int i = 0; i < m_keys->GetCount(); ++i) {
            auto* key = dynamic_cast<ui::CButtonUI*>(m_keys->GetItemAt(i));
            if (key)
                m_keyButtons.push_back(key);
            else
                m_buildError += "key_button_container holds a control that is not a key button; ";
        }
    }
    if (!bind.Ok())
        m_buildError += bind.Describe();
}

// ---- jobs ----

void CDialogKeySetting::RunJob(int job) {
    switch (job) {
        case kJobWriteAll:
            m_transferResult = m_store.RunJob();
            break;
        case kJobImport:
            m_transferResult = m_store.importImage(m_transferFile);
            break;
        case kJobReset:
            m_transferResult = m_store.resetToDefaults();
            break;
        case kJobExport:
            m_transferResult = m_store.exportImage(m_transferFile);
            break;
        default:
            return;
    }
    // A successful import or reset has read the keyboard back.
    if (m_transferResult == K30FileResult::Done && (job == kJobImport || job == kJobReset))
        m_readPending = true;
}

void CDialogKeySetting::requestJob(int job) {
    // The job holds the store: the body stays disabled until its end.
    m_body->SetEnabled(false);
    m_pm.SendNotify(nullptr, familyInfo(Family::K30).writeNotification, static_cast<uintptr_t>(job), 0, true);
}

void CDialogKeySetting::startTransfer(int job) {
    m_transferResult.reset();
    m_busy->SetVisible(true);
    m_busy->PlayGif();
    m_busyShown = true;
    requestJob(job);
}

void CDialogKeySetting::onJobsFinished() {
    if (std::exchange(m_busyShown, false)) {
        m_busy->StopGif();
        m_busy->SetVisible(false);
    }
    // A transfer the main window refused (another job was running) has no result: nothing
    // happened on the keyboard and there is nothing to say.
    if (std::optional<K30FileResult> result = std::exchange(m_transferResult, std::nullopt)) {
        const std::string id = textIdOf(*result);
        if (!id.empty() && m_services.showMessage)
            m_services.showMessage(ui::Text(id));
    }
    m_readPending = false;
    RefreshPage();
}

// ---- refresh ----

void CDialogKeySetting::RefreshPage() {
    if (!m_body)
        return;
    // Disconnected: the body goes grey, the keys keep what they showed.
    if (!m_store.connected) {
        setTreeEnabled(m_body, false);
        return;
    }
    setTreeEnabled(m_body, true);
    refreshKeyImages();
    const int profile = m_store.currentProfile == 1 ? 1 : 0;
    // The store already holds this profile; selecting it again must not start another refresh.
    m_profiles[profile]->Selected(true, false);
    refreshLighting();
}

void CDialogKeySetting::refreshKeyImages() {
    const KeyboardKeyMap& map = m_store.keyMaps[m_store.currentProfile == 1 ? 1 : 0];
    for (ui::CButtonUI* key : m_keyButtons) {
        auto found = map.find(key->GetName());
        if (found == map.end())
            continue;
        const KeyboardKeyRecord& record = found->second;
        if (record.code == kSpaceBar)
            key->SetNormalImage(record.defaultCode == kSpaceBar ? kSpaceNormal : kSpaceChanged);
        else
            key->SetNormalImage(record.code == record.defaultCode ? kKeyNormal : kKeyChanged);
        // What the key does now, for the pointer and for screen readers.
        key->SetToolTip(record.displayText);
    }
}

void CDialogKeySetting::refreshLighting() {
    const std::array<uint8_t, 4>& led = m_store.lighting[m_store.currentProfile == 1 ? 1 : 0];
    const int type = led[0], speed = led[1], brightness = led[2], sync = led[3];
    m_brightness->SetValue(brightness);
    m_speed->SetValue(speed);
    if (type < m_ledType->GetCount())
        m_ledType->SelectItem(type, false, false);
    // One polarity both ways: ticked is sync byte 1.
    m_sync->Selected(sync == 1, false);
    showNumber(m_brightnessDisplay, brightness);
    showNumber(m_speedDisplay, speed);
}

void CDialogKeySetting::showNumber(ui::CLabelUI* label, int value) {
    label->SetText(std::to_string(value));
}
