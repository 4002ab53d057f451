/*
 * Runs a modal colour dialog with three inputs: a hue/saturation field with a marker, a lightness
 * slider and three 0-255 edits. m_hsl and the m_red, m_green and m_blue channels hold the colour.
 * Each input updates one of them and refreshes the other views. m_updatingEdits keeps the edits'
 * own text changes from feeding back. Pick runs the dialog and copies the chosen RGB into the
 * caller's colour.
 */
#include "screens/colour/ColorPicker.h"

#include <algorithm>
#include <charconv>

ColorPicker::ColorPicker(ui::WindowImplBase* owner, Argb initial, Argb* result)
    : m_owner(owner), m_initial(initial), m_result(result) {}

bool ColorPicker::Pick(ui::WindowImplBase* owner, Argb& colour) {
    Argb picked = colour;
    // The dialog lives on the heap because it deletes itself in OnFinalMessage. The result goes to
    // the stack variable picked instead.
    auto* dialog = new ColorPicker(owner, colour, &picked);
    if (!dialog->Create(owner, "colorpicker", ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete dialog;
        return false;
    }
    // The dialog deletes itself when it closes; only the result survives it.
    bool ok = dialog->ShowModal() == 1;
    // The caller's alpha is kept. Example: 0x80112233 with 0xFFAABBCC picked gives 0x80AABBCC.
    if (ok)
        colour = (colour & 0xFF000000) | (picked & 0x00FFFFFF);
    return ok;
}

std::filesystem::path ColorPicker::GetSkinFolder() const {
    // The picker has a skin folder of its own beside the main skin: res\TalvoranSkin\.
    std::filesystem::path main = ui::CPaintManagerUI::GetResourcePath();
    // A resource path ending in a separator has no file name, so the separator is stripped first.
    // For example, "res/skin/" becomes "res/skin", whose parent is "res".
    if (!main.has_filename())
        main = main.parent_path();
    return main.parent_path() / "TalvoranSkin";
}

void ColorPicker::BindControls() {
    m_field = Bind<ui::CControlUI>("color_rainbow_control");
    m_marker = Bind<ui::CControlUI>("color_location_control");
    m_lightnessBar = Bind<ui::CControlUI>("color_lightness_control");
    m_lightness = Bind<ui::CSliderUI>("color_lightness_slider");
    m_current = Bind<ui::CControlUI>("current_color_control");
    m_redEdit = Bind<ui::CEditUI>("r_edit");
    m_greenEdit = Bind<ui::CEditUI>("g_edit");
    m_blueEdit = Bind<ui::CEditUI>("b_edit");
    m_okButton = Bind<ui::CButtonUI>("okbtn");
    m_cancelButton = Bind<ui::CButtonUI>("cancelbtn");
    m_closeButton = Bind<ui::CButtonUI>("closebtn");
}

void ColorPicker::InitWindow() {
    if (m_field)
        m_field->SetEventHandler([this](ui::TEventUI& e) { return OnFieldEvent(e); });

    ResizeToSkinSize();
    CenterWindow();
    // The paint manager's client size is set to the window size that resizing and centring
    // produced.
    m_pm.SetClientSize({GetHost()->GetWindowRect().Width(), GetHost()->GetWindowRect().Height()});
    m_pm.UpdateLayout();

    m_red = RedOf(m_initial);
    m_green = GreenOf(m_initial);
    m_blue = BlueOf(m_initial);
    ShowEdits(m_initial);
    ShowHsl(RgbToHsl(m_red, m_green, m_blue));
    // Display forces full alpha; the caller's alpha only comes back in Pick.
    ShowColour(m_initial | 0xFF000000);
}

void ColorPicker::Notify(ui::TNotifyUI& msg) {
    if (!msg.pSender)
        return;
    if (msg.sType == "click") {
        if (msg.pSender == m_okButton) {
            *m_result = MakeArgb(m_red, m_green, m_blue);
            Close(1);
        } else if (msg.pSender == m_cancelButton || msg.pSender == m_closeButton) {
            Close(2);
        }
    } else if (msg.sType == "valuechanged" && msg.pSender == m_lightness) {
        // The slider's 0-255 maps onto lightness 0-1, so 128 gives about 0.502. Hue and saturation
        // stay as they are.
        m_hsl.l = m_lightness->GetValue() / 255.0f;
        Argb c = HslToArgb(m_hsl);
        ShowColour(c);
        ShowEdits(c);
    } else if (msg.sType == "textchanged" && !m_updatingEdits) {
        if (msg.pSender == m_redEdit)
            OnChannelTyped(m_redEdit, m_red);
        else if (msg.pSender == m_greenEdit)
            OnChannelTyped(m_greenEdit, m_green);
        else if (msg.pSender == m_blueEdit)
            OnChannelTyped(m_blueEdit, m_blue);
    }
}

void ColorPicker::OnFinalMessage() {
    delete this;
}

void ColorPicker::OnChannelTyped(ui::CEditUI* edit, uint8_t& channel) {
    std::string text = edit->GetText();
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);  // not a number reads as 0
    // Values over 255 are capped and written back, so "300" becomes 255 and the edit shows "255".
    if (value > 255) {
        value = 255;
        edit->SetText("255");
    }
    channel = static_cast<uint8_t>(value & 0xFF);
    ShowHsl(RgbToHsl(m_red, m_green, m_blue));
    ShowColour(MakeArgb(m_red, m_green, m_blue));
}

bool ColorPicker::OnFieldEvent(ui::TEventUI& event) {
    // The marker is hidden while the mouse drags across the field and placed once, at the release
    // point.
    switch (event.Type) {
        case ui::EventType::ButtonDown:
            if (m_marker)
                m_marker->SetVisible(false);
            m_dragging = true;
            PickAt(event.ptMouse);
            return false;
        case ui::EventType::MouseMove:
            if (m_dragging)
                PickAt(event.ptMouse);
            return false;
        case ui::EventType::ButtonUp:
            if (m_dragging) {
                PlaceMarkerAt(event.ptMouse);
                if (m_marker)
                    m_marker->SetVisible(true);
                m_dragging = false;
            }
            return false;
        default:
            return true;
    }
}

void ColorPicker::PickAt(ui::Point pt) {
    ui::Rect field = m_field->GetPos();
    // A point outside the field is pulled to its edge, and the cursor is moved there, so dragging
    // past the edge keeps the extreme hue or saturation.
    ui::Point clamped{std::clamp(pt.x, field.left, field.right), std::clamp(pt.y, field.top, field.bottom)};
    if (clamped != pt && m_pm.GetHost())
        m_pm.GetHost()->MoveCursorTo(clamped);
    // At least 1 pixel each way, so an empty field never divides by zero.
    float w = static_cast<float>(std::max(1, field.Width())),
          h = static_cast<float>(std::max(1, field.Height()));
    // Example: on a field 200 wide, x = left + 50 gives hue 90. The top row gives saturation 1 and
    // the bottom row 0.
    m_hsl.h = (clamped.x - field.left) / w * 360;
    m_hsl.s = (h - (clamped.y - field.top)) / h;
    Argb c = HslToArgb(m_hsl);
    ShowColour(c);
    ShowEdits(c);
    if (m_lightnessBar)
        m_lightnessBar->SetBkColor2(HslToArgb({m_hsl.h, m_hsl.s, 0.5f}));
}

void ColorPicker::ShowHsl(const Hsl& hsl) {
    m_hsl = hsl;
    if (m_lightness)
        m_lightness->SetValue(static_cast<int>(hsl.l * 255));
    if (m_lightnessBar)
        m_lightnessBar->SetBkColor2(HslToArgb({hsl.h, hsl.s, 0.5f}));
    PlaceMarker(hsl.h, hsl.s);
}

void ColorPicker::ShowColour(Argb colour) {
    if (m_current)
        m_current->SetBkColor(colour | 0xFF000000);
}

void ColorPicker::ShowEdits(Argb colour) {
    m_red = RedOf(colour);
    m_green = GreenOf(colour);
    m_blue = BlueOf(colour);
    m_updatingEdits = true;
    if (m_redEdit)
        m_redEdit->SetText(std::to_string(m_red));
    if (m_greenEdit)
        m_greenEdit->SetText(std::to_string(m_green));
    if (m_blueEdit)
        m_blueEdit->SetText(std::to_string(m_blue));
    m_updatingEdits = false;
}

void ColorPicker::PlaceMarker(float h, float s) {
    if (!m_field || !m_marker)
        return;
    ui::Rect field = m_field->GetPos();
    // This is the inverse of PickAt's mapping. Hue 90 on a field 200 wide lands 50 pixels from its
    // left.
    ui::Point centre{field.left + static_cast<int>(field.Width() * h / 360),
                     field.top + field.Height() - static_cast<int>(s * field.Height())};
    PlaceMarkerAt(centre);
}

void ColorPicker::PlaceMarkerAt(ui::Point centre) {
    if (!m_marker || !m_marker->GetParent())
        return;
    ui::Rect parent = m_marker->GetParent()->GetPos();
    int w = m_marker->GetFixedWidth(), h = m_marker->GetFixedHeight();
    // SetFloatPos takes coordinates relative to the parent, centred on the point. Example: a 10×10
    // marker centred at (150,80) in a parent at (100,50) gets left 45 and top 25.
    int left = centre.x - parent.left - w / 2, top = centre.y - parent.top - h / 2;
    m_marker->SetFloatPos({left, top, left + w, top + h});
    m_pm.UpdateLayout();
}
