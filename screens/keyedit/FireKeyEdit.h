#pragma once
// The fire key editor: the panel of a mouse page that shows one gun preset (one to three
// stages, each a device fire buffer) and writes every accepted edit straight to the device.
// FireKeyEdit_M72, FireKeyEdit_M41, FireKeyEdit_M43 and FireKeyEdit_M20 are its names per
// family; everything family-specific comes from FireKeyEditTraits.
//
// The page creates it from its layout's builder callback (FireKeyEdit::CreateFor) and calls
// LoadPreset(0) the first time the fire page is shown (currentPreset() is -1 until then).

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "device/DLLFunctionManager.h"
#include "keys/KeyAssignment.h"
#include "screens/colour/Hsl.h"
#include "screens/keyedit/FireCommands.h"
#include "screens/keyedit/FireKeyEditTraits.h"
#include "ui/Container.h"
#include "ui/WindowImplBase.h"

struct FireKeyEditContext {
    Family family = Family::M72;
    ui::WindowImplBase* window = nullptr;             // the page's window: owner of the colour picker
    std::vector<FireMacroBuffer>* records = nullptr;  // M41, M43, M72: the device's fire buffers
    std::span<M20FireBuffer> m20Records;              // M20: the store's ten buffers
    bool* keepLeft = nullptr;                         // shared with the key assignment dialog
    std::vector<KeyAssignment>* profile2 = nullptr;   // M72: keep-left rewrites these buttons
    bool singleStagePresets = false;                  // M41, M43: stages 2 and 3 stay hidden
    bool lightStripVariant = false;                   // M41: one stage per preset
    const DLLFunctionManager* manager = nullptr;
    // Runs device calls in order off the window thread (the family's writer); inline when empty.
    std::function<void(std::function<void()>)> runOnDevice;
    // The colour dialog; ColorPicker::Pick when empty.
    std::function<bool(ui::WindowImplBase*, Argb&)> pickColour;
    // Where the trace line of every notification goes; the debugger output when empty.
    std::function<void(std::string_view)> trace;
};

class FireKeyEdit : public ui::CVerticalLayoutUI, public ui::INotifyUI {
public:
    FireKeyEdit(const FireKeyEditTraits& traits, FireKeyEditContext context);
    ~FireKeyEdit() override;

    // The panel for a page layout's custom tag, or nullptr when `tag` is not the family's
    // element ("FireMacroSettingPage_M72").
    static ui::CControlUI* CreateFor(std::string_view tag, const FireKeyEditContext& context);

    // Fills the controls from preset 0..6's buffers; a preset whose buffer the device did not
    // deliver leaves the controls as they are.
    void LoadPreset(int preset);
    // Writes every shown value into the records and sends them to the device.
    void Save();
    int currentPreset() const { return m_preset; }
    // After the page read the device again: the next showing loads afresh.
    void ForgetPreset() { m_preset = -1; }
    // What the page learns after its layout is built (its fire tab's presets, the M41's
    // variant from the device); the next LoadPreset shows stages accordingly.
    void SetPresetShape(bool singleStagePresets, bool lightStripVariant) {
        m_context.singleStagePresets = singleStagePresets;
        m_context.lightStripVariant = lightStripVariant;
    }

    std::string_view GetClass() const override { return "FireKeyEdit"; }
    void SetManager(ui::CPaintManagerUI* manager, ui::CControlUI* parent) override;
    void Notify(ui::TNotifyUI& msg) override;

private:
    struct Stage {
        int buffer = -1;
        FireCommandPlaces places;
        M20FirePlaces m20Places;
    };

    ui::CControlUI* control(FireField field, int stage) const;
    std::string textOf(FireField field, int stage) const;
    void setNumber(FireField field, int stage, int value);
    Argb colourOf(int stage) const;
    void showStages(size_t shown);
    void loadStage(size_t stage, int buffer);
    void saveStage(size_t stage);
    void onEdited(ui::CControlUI* edit);
    void onKeepLeftChanged(bool ticked);
    void onColourClicked(int stage);
    void onDevice(std::function<void()> work);
    bool findField(ui::CControlUI* sender, FireField& field, int& stage) const;
    size_t bufferCount() const;

    const FireKeyEditTraits& m_traits;
    FireKeyEditContext m_context;
    bool m_built = false;
    bool m_loading = false;
    int m_preset = -1;
    std::vector<Stage> m_stages;
};

template <Family F>
class FireKeyEditFor final : public FireKeyEdit {
public:
    explicit FireKeyEditFor(FireKeyEditContext context)
        : FireKeyEdit(fireKeyEditTraits(F), std::move(context)) {}
};
using FireKeyEdit_M72 = FireKeyEditFor<Family::M72>;
using FireKeyEdit_M41 = FireKeyEditFor<Family::M41>;
using FireKeyEdit_M43 = FireKeyEditFor<Family::M43>;
using FireKeyEdit_M20 = FireKeyEditFor<Family::M20>;
