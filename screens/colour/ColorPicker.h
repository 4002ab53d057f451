#pragma once
#include "screens/colour/Hsl.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Slider.h"
#include "ui/WindowImplBase.h"

// The modal colour dialog: a hue-saturation field, a lightness slider and red/green/blue
// edits, all showing one colour in the HSL model.
class ColorPicker : public ui::WindowImplBase {
public:
    // Shows a new picker over `owner`; on OK, `colour` takes the picked red, green and blue
    // and keeps its alpha. Returns whether the user confirmed.
    static bool Pick(ui::WindowImplBase* owner, Argb& colour);

    std::string GetWindowClassName() const override { return "ColorPicker"; }
    std::filesystem::path GetSkinFolder() const override;
    std::string GetSkinFile() const override { return "XML\\ColorPicker.xml"; }
    void BindControls() override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    void OnFinalMessage() override;

private:
    ColorPicker(ui::WindowImplBase* owner, Argb initial, Argb* result);
    bool OnFieldEvent(ui::TEventUI& event);
    void PickAt(ui::Point pt);
    void ShowHsl(const Hsl& hsl);
    void ShowColour(Argb colour);
    void ShowEdits(Argb colour);
    void PlaceMarker(float h, float s);
    void PlaceMarkerAt(ui::Point centre);
    void OnChannelTyped(ui::CEditUI* edit, uint8_t& channel);

    ui::WindowImplBase* m_owner;
    Argb m_initial;
    Argb* m_result;  // where OK writes the colour; read before the dialog is destroyed
    Hsl m_hsl;
    uint8_t m_red = 0, m_green = 0, m_blue = 0;
    bool m_dragging = false;
    bool m_updatingEdits = false;

    ui::CControlUI* m_field = nullptr;
    ui::CControlUI* m_marker = nullptr;
    ui::CControlUI* m_lightnessBar = nullptr;
    ui::CSliderUI* m_lightness = nullptr;
    ui::CControlUI* m_current = nullptr;
    ui::CEditUI* m_redEdit = nullptr;
    ui::CEditUI* m_greenEdit = nullptr;
    ui::CEditUI* m_blueEdit = nullptr;
    ui::CButtonUI* m_okButton = nullptr;
    ui::CButtonUI* m_cancelButton = nullptr;
    ui::CButtonUI* m_closeButton = nullptr;
};
