#pragma once
// UartLedEdit_M41: the light-strip editor of the M41's light-strip variant, embedded in the
// M41 page's lighting section. The user picks one of eight strip modes, the effect each mode
// plays, and the parameters of the current effect; which parameter controls an effect offers
// comes from the rule text in its user data (UartLedRules.h).
//
// Device writes go as jobs of the M41 page ("WRITE_M41DATA"): 8 the strip mode, 12 the current
// entry, 13 the voice control, 14 the light power, and the page's private job 102 the effect
// table. Like the page, the editor disables the page root while its job holds the store; the
// page enables it again when the job ends. The entries that follow the DPI colour (16, 21)
// are rewritten by the page's job 2 itself.
//
// Threads: user-interface thread only; the store is touched only while no job runs.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "pages/mouse/UartLedRules.h"
#include "screens/colour/Hsl.h"
#include "sessions/mouse/MouseSettings.h"
#include "sessions/mouse/StripEntry.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Slider.h"

struct UartLedEditServices {
    // The colour picker: true on OK, `colour` then holds the choice. Empty acts as a cancel.
    std::function<bool(Argb& colour)> pickColour;
    // One line for the debugger output.
    std::function<void(const std::string& line)> debugOutput;
};

class UartLedEdit_M41 : public ui::CContainerUI, public ui::INotifyUI, public ui::IDialogBuilderCallback {
public:
    static constexpr std::string_view kTag = "UartLedSettingPage_M41";
    static constexpr std::string_view kLayout = "XML\\UartLedEdit_M41.xml";
    // The M41 page's private job that sends the effect table.
    static constexpr int kJobWriteModeData = 102;

    UartLedEdit_M41(MouseSettings& settings, UartLedEditServices services);
    ~UartLedEdit_M41() override;

    // Shows the store: the strip mode, each mode's effect, the voice controls and the
    // current entry. The M41 page calls it when its lighting tab opens on a strip device.
    void Refresh();
    // What went wrong building the layout or binding its controls; empty when all is well.
    const std::string& buildError() const { return m_buildError; }
    // The entry the editor shows and job 12 writes.
    int currentEntry() const { return m_settings.lightStrip.currentEntry; }

    std::string_view GetClass() const override { return "UartLedEdit_M41"; }
    void SetManager(ui::CPaintManagerUI* manager, ui::CControlUI* parent) override;
    void Notify(ui::TNotifyUI& msg) override;
    ui::CControlUI* CreateControl(std::string_view) override { return nullptr; }

private:
    void build();
    void bindControls(ui::CControlUI* root);
    void collectEffects();
    StripBytes& entry();
    void showEntry();
    void showEffectName();
    void enableColourChoice(bool enabled);
    void requestJob(int job);

    void onClick(ui::CControlUI* sender);
    void onSelectChanged(ui::CControlUI* sender);
    void onItemSelect(ui::CControlUI* sender);
    void onTextChanged(ui::CControlUI* sender);
    void onKillFocus(ui::CControlUI* sender);
    void pickFreeColour();
    void pickSteppedColour();
    void chooseColour(int colour, bool transition);

    MouseSettings& m_settings;
    UartLedEditServices m_services;
    bool m_built = false;
    std::string m_buildError;
    std::vector<std::string> m_rules;  // effect index -> rule text
    StripBytes m_noEntry{};            // shown when the effect index names no entry

    std::array<ui::COptionUI*, 8> m_modes{};
    std::array<ui::CComboUI*, 8> m_effects{};
    ui::CLabelUI* m_currentEffect = nullptr;
    std::array<ui::CContainerUI*, kStripParameterGroups> m_groups{};
    ui::CContainerUI* m_transitionBox = nullptr;
    ui::CContainerUI* m_backgroundBox = nullptr;
    std::array<ui::COptionUI*, 7> m_directions{};
    ui::CSliderUI* m_speed = nullptr;
    ui::CEditUI* m_directionLoops = nullptr;
    ui::CEditUI* m_colourLoops = nullptr;
    ui::CCheckBoxUI* m_coloursInUse = nullptr;
    std::array<ui::COptionUI*, 8> m_transitionColours{};
    std::array<ui::COptionUI*, 8> m_backgroundColours{};
    ui::CButtonUI* m_freeColour = nullptr;
    ui::CButtonUI* m_steppedColour = nullptr;
    ui::COptionUI* m_rhythm = nullptr;
    ui::COptionUI* m_classic = nullptr;
    ui::CCheckBoxUI* m_voiceEnable = nullptr;
    ui::CCheckBoxUI* m_testEnable = nullptr;
    ui::CSliderUI* m_voiceLevel = nullptr;
    ui::CLabelUI* m_voiceLevelText = nullptr;
    ui::CCheckBoxUI* m_power = nullptr;
};
