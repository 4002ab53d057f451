// The fire key editor. Sections: building, loading, saving, input.
#include "screens/keyedit/FireKeyEdit.h"

#include <algorithm>
#include <span>

#include "platform/DebugOutput.h"
#include "screens/colour/ColorPicker.h"
#include "screens/keyedit/FireValidation.h"
#include "ui/Button.h"
#include "ui/DialogBuilder.h"
#include "ui/PaintManager.h"

namespace {

// The highest stage a preset can show. showStages only toggles stages 2 up to this value; stage
// 1's box is never hidden.
constexpr int kStages = 3;
// Typed fields of the four-byte families that findField recognises. Colour is matched on click
// instead, so it is not listed here.
constexpr FireField kFourByteFields[] = {FireField::Count,       FireField::X,           FireField::Y,
                                         FireField::XCorrection, FireField::YCorrection, FireField::Time};
// The M20 typed fields. The stop box reaches Save through selectchanged, not through this list.
constexpr FireField kM20Fields[] = {FireField::Count, FireField::YAxis, FireField::YOffset, FireField::Delay};

// The other half of a value's sum rule.
FireField partnerOf(FireField field) {
    // Count, Time, Delay, Colour and Stop map to themselves; hasPartner relies on that to tell
    // them apart.
    switch (field) {
        case FireField::X:
            return FireField::XCorrection;
        case FireField::XCorrection:
            return FireField::X;
        case FireField::Y:
            return FireField::YCorrection;
        case FireField::YCorrection:
            return FireField::Y;
        case FireField::YAxis:
            return FireField::YOffset;
        case FireField::YOffset:
            return FireField::YAxis;
        default:
            return field;
    }
}

// True only for the six fields paired in a sum rule. onEdited reads a partner edit only for these.
bool hasPartner(FireField field) {
    return partnerOf(field) != field;
}

// Clamps a record's colour component into 0..255 before MakeArgb: 300 becomes 255, and -5 becomes
// 0.
uint8_t channel(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

FireKeyEdit::FireKeyEdit(const FireKeyEditTraits& traits, FireKeyEditContext context)
    : m_traits(traits), m_context(std::move(context)) {}

// Unregisters from the page's manager so it no longer calls Notify on a destroyed panel.
FireKeyEdit::~FireKeyEdit() {
    if (m_manager)
        m_manager->RemoveNotifier(this);
}

// Chooses traits by the context's family. It returns a panel only for that family's element tag,
// so a builder callback can pass every custom tag through it.
ui::CControlUI* FireKeyEdit::CreateFor(std::string_view tag, const FireKeyEditContext& context) {
    const FireKeyEditTraits& traits = fireKeyEditTraits(context.family);
    if (tag != traits.element)
        return nullptr;
    return new FireKeyEdit(traits, context);
}

// ---- building ----

void FireKeyEdit::SetManager(ui::CPaintManagerUI* manager, ui::CControlUI* parent) {
    // Moving to another manager first drops the old registration, so two windows never notify the
    // same panel.
    if (m_manager && m_manager != manager)
        m_manager->RemoveNotifier(this);
    CVerticalLayoutUI::SetManager(manager, parent);
    // A null manager detaches the panel. Any old registration was removed above.
    if (!manager)
        return;
    manager->AddNotifier(this);
    // The layout loads once, so re-attaching the panel never adds a second copy of its content.
    if (m_built)
        return;
    // The content comes from the family's own layout, built into the page's window so it
    // takes the page's fonts and default attribute lists.
    m_built = true;
    ui::CDialogBuilder builder;
    ui::BuildResult content = builder.Create(m_traits.layoutFile, nullptr, manager);
    // If the build fails, the panel shows the builder's error as its own text. m_built stays set,
    // so the build is not retried.
    if (content)
        Add(content.root);
    else
        SetText("FireKeyEdit: " + content.error);
}

// Searches only inside this panel, by the name fireControlName gives. It returns nullptr with no
// manager or when the layout lacks the control, so every caller checks the result.
ui::CControlUI* FireKeyEdit::control(FireField field, int stage) const {
    return m_manager ? m_manager->FindSubControlByName(const_cast<FireKeyEdit*>(this),
                                                       fireControlName(m_traits, field, stage))
                     : nullptr;
}

// A missing control yields empty text. parseFireNumber reads that as no number, so saveStage keeps
// the record's value.
std::string FireKeyEdit::textOf(FireField field, int stage) const {
    ui::CControlUI* c = control(field, stage);
    return c ? c->GetText() : std::string();
}

void FireKeyEdit::setNumber(FireField field, int stage, int value) {
    if (ui::CControlUI* c = control(field, stage))
        c->SetText(std::to_string(value));
}

// A missing swatch reads as opaque black.
Argb FireKeyEdit::colourOf(int stage) const {
    ui::CControlUI* swatch = control(FireField::Colour, stage);
    return swatch ? swatch->GetBkColor() : 0xFF000000;
}

// M20 counts its record span. Other families count the records vector, or zero when there is none.
size_t FireKeyEdit::bufferCount() const {
    if (m_traits.m20)
        return m_context.m20Records.size();
    return m_context.records ? m_context.records->size() : 0;
}

// ---- loading ----

void FireKeyEdit::LoadPreset(int preset) {
    // Presets 0..6, one for each entry of kGunButtons.
    if (preset < 0 || preset > 6)
        return;
    // The keep-left box is refreshed from the shared flag, since that flag can change outside this
    // panel.
    if (ui::CControlUI* box = m_manager ? m_manager->FindSubControlByName(
                                              this, "keep_left_check" + std::string(m_traits.suffix))
                                        : nullptr)
        if (auto* check = dynamic_cast<ui::CCheckBoxUI*>(box); check && m_context.keepLeft)
            check->SetCheck(*m_context.keepLeft, false);
    // m_preset is set before the buffer check, so onKeepLeftChanged acts on this preset even if
    // its buffers turn out to be missing.
    m_preset = preset;
    // The preset's button shows which preset is loaded.
    if (auto* gun = dynamic_cast<ui::COptionUI*>(
            m_manager ? m_manager->FindSubControlByName(
                            this, std::string(kGunButtons[preset]) + std::string(m_traits.suffix))
                      : nullptr))
        gun->Selected(true, false);
    // Either shape cuts presets 5 and 6 down to their first buffer.
    const bool oneStage = m_context.singleStagePresets || m_context.lightStripVariant;
    const std::vector<int> buffers = presetBuffers(m_traits, preset, bufferCount(), oneStage);
    // A preset whose buffers the device did not deliver leaves the controls as they were.
    if (buffers.empty() || static_cast<size_t>(buffers.back()) >= bufferCount()) {
        // With no stages, Save returns at once and findField matches nothing, so the panel stays
        // idle.
        m_stages.clear();
        return;
    }
    // Fresh stages start with every place at -1 until the parse below fills them in.
    m_stages.assign(buffers.size(), Stage{});
    showStages(buffers.size());
    // While this is set, Notify ignores everything. Notifications raised while controls are filled
    // therefore never save half-loaded stages.
    m_loading = true;
    for (size_t stage = 0; stage < buffers.size(); ++stage)
        loadStage(stage, buffers[stage]);
    m_loading = false;
}

// Only multi-stage families have stage boxes. For example, two stages shown makes stage 2 visible
// and stage 3 hidden.
void FireKeyEdit::showStages(size_t shown) {
    if (!m_traits.multiStage)
        return;
    for (int stage = 2; stage <= kStages; ++stage)
        if (ui::CControlUI* box = m_manager->FindSubControlByName(
                this, "fire_stage" + std::to_string(stage) + std::string(m_traits.suffix)))
            box->SetVisible(static_cast<size_t>(stage) <= shown);
}

// Remembers the buffer and the parsed places so saveStage writes back at exactly the same offsets.
// Control stages count from 1, while m_stages counts from 0.
void FireKeyEdit::loadStage(size_t index, int buffer) {
    Stage& stage = m_stages[index];
    stage.buffer = buffer;
    const int n = static_cast<int>(index) + 1;
    if (m_traits.m20) {
        const M20FireBuffer& record = m_context.m20Records[static_cast<size_t>(buffer)];
        // The M20 parser scans the whole command span of the record.
        const ParsedM20Fire parsed = parseM20FireCommands(record.commands);
        stage.m20Places = parsed.places;
        if (auto* stop = dynamic_cast<ui::CCheckBoxUI*>(control(FireField::Stop, n)))
            stop->SetCheck(parsed.values.stop, false);
        setNumber(FireField::YOffset, n, record.yAxisOffset);
        setNumber(FireField::Count, n, parsed.values.count);
        setNumber(FireField::YAxis, n, parsed.values.yAxis);
        setNumber(FireField::Delay, n, parsed.values.delay);
        if (ui::CControlUI* swatch = control(FireField::Colour, n))
            swatch->SetBkColor(MakeArgb(record.red, record.green, record.blue));
        return;
    }
    const FireMacroBuffer& record = (*m_context.records)[static_cast<size_t>(buffer)];
    // Only the first commandBytes bytes are parsed: 24, or 32 for M43.
    const ParsedFireCommands parsed =
        parseFireCommands(std::span(record.commands.data(), m_traits.commandBytes));
    stage.places = parsed.places;
    setNumber(FireField::YCorrection, n, record.yCorrection);
    setNumber(FireField::XCorrection, n, record.xCorrection);
    if (ui::CControlUI* swatch = control(FireField::Colour, n))
        swatch->SetBkColor(MakeArgb(channel(record.red), channel(record.green), channel(record.blue)));
    setNumber(FireField::Count, n, parsed.values.count);
    setNumber(FireField::X, n, parsed.values.x);
    setNumber(FireField::Y, n, parsed.values.y);
    setNumber(FireField::Time, n, parsed.values.time);
}

// ---- saving ----

void FireKeyEdit::Save() {
    // Nothing was loaded, so there is nothing to write.
    if (m_stages.empty())
        return;
    // The keep-left flag is written back before the records, so the shared bool matches the box.
    if (m_context.keepLeft)
        if (auto* check = dynamic_cast<ui::CCheckBoxUI*>(
                m_manager->FindSubControlByName(this, "keep_left_check" + std::string(m_traits.suffix))))
            *m_context.keepLeft = check->GetCheck();
    // Every stage updates its record first, and only then are copies sent.
    for (size_t stage = 0; stage < m_stages.size(); ++stage)
        saveStage(stage);

    // The device gets copies, so its writer never reads what the window thread may change.
    if (m_traits.m20) {
        // M20 copies each stage's record, writes them all, and then makes one WriteFireData call
        // for the family.
        std::vector<std::pair<int, M20FireBuffer>> writes;
        for (const Stage& stage : m_stages)
            writes.emplace_back(stage.buffer, m_context.m20Records[static_cast<size_t>(stage.buffer)]);
        onDevice([manager = m_context.manager, writes] {
            // The manager is captured by value and may be null, in which case no device call is
            // made.
            if (!manager)
                return;
            for (const auto& [buffer, record] : writes)
                manager->writeM20FireBuffer(buffer, &record);
            manager->m20<contract::M20Export::WriteFireData>(Family::M20);
        });
        return;
    }
    // The four-byte families make one device call per stage. Each call carries its own copy of the
    // record.
    for (const Stage& stage : m_stages) {
        onDevice([manager = m_context.manager, family = m_traits.family, buffer = stage.buffer,
                  record = (*m_context.records)[static_cast<size_t>(stage.buffer)]] {
            if (manager)
                manager->writeFireMacro(family, buffer, record);
        });
    }
}

void FireKeyEdit::saveStage(size_t index) {
    const Stage& stage = m_stages[index];
    const int n = static_cast<int>(index) + 1;
    // An edit that holds no number yet ("", "-") keeps the value the record has.
    auto number = [&](FireField field, int kept) { return parseFireNumber(textOf(field, n)).value_or(kept); };
    // The colour is read once and split into the record's three channels below.
    const Argb colour = colourOf(n);
    if (m_traits.m20) {
        M20FireBuffer& record = m_context.m20Records[static_cast<size_t>(stage.buffer)];
        // The values now in the record's bytes are the fallbacks for edits that hold no number.
        const M20FireValues kept = parseM20FireCommands(record.commands).values;
        M20FireValues values;
        auto* stop = dynamic_cast<ui::CCheckBoxUI*>(control(FireField::Stop, n));
        // A missing stop box counts as unchecked.
        values.stop = stop && stop->GetCheck();
        values.count = number(FireField::Count, kept.count);
        values.yAxis = number(FireField::YAxis, kept.yAxis);
        values.delay = number(FireField::Delay, kept.delay);
        // The value is clamped to the signed-byte range before the cast. Typed 200 is stored as
        // 127, not wrapped to -56.
        record.yAxisOffset =
            static_cast<int8_t>(std::clamp(number(FireField::YOffset, record.yAxisOffset), -128, 127));
        record.red = RedOf(colour);
        record.green = GreenOf(colour);
        record.blue = BlueOf(colour);
        // Only the places found at load are written. A value whose place is -1 is dropped.
        storeM20FireCommands(record.commands, stage.m20Places, values);
        return;
    }
    FireMacroBuffer& record = (*m_context.records)[static_cast<size_t>(stage.buffer)];
    // The span covers the same bytes loadStage parsed, so the places still point into it.
    const std::span commands(record.commands.data(), m_traits.commandBytes);
    const FireCommandValues kept = parseFireCommands(commands).values;
    record.xCorrection =
        static_cast<int8_t>(std::clamp(number(FireField::XCorrection, record.xCorrection), -128, 127));
    record.yCorrection =
        static_cast<int8_t>(std::clamp(number(FireField::YCorrection, record.yCorrection), -128, 127));
    record.red = RedOf(colour);
    record.green = GreenOf(colour);
    record.blue = BlueOf(colour);
    // The initialiser order (count, x, y, time) follows the field order of FireCommandValues.
    const FireCommandValues values{number(FireField::Count, kept.count), number(FireField::X, kept.x),
                                   number(FireField::Y, kept.y), number(FireField::Time, kept.time)};
    storeFireCommands(commands, stage.places, values);
}

// With no runner, the work runs inline on the calling thread before onDevice returns.
void FireKeyEdit::onDevice(std::function<void()> work) {
    if (m_context.runOnDevice)
        m_context.runOnDevice(std::move(work));
    else
        work();
}

// ---- input ----

bool FireKeyEdit::findField(ui::CControlUI* sender, FireField& field, int& stage) const {
    const auto& fields =
        m_traits.m20 ? std::span<const FireField>(kM20Fields) : std::span<const FireField>(kFourByteFields);
    // Only loaded stages are searched, and the first matching name wins.
    for (int n = 1; n <= static_cast<int>(m_stages.size()); ++n)
        for (FireField f : fields)
            if (sender->GetName() == fireControlName(m_traits, f, n)) {
                field = f;
                stage = n;
                return true;
            }
    return false;
}

// Example: X set to 100 with correction 40 exceeds the sum rule, so the edit becomes 87. The
// recursive call then accepts 87, since 87 + 40 = 127, and saves.
void FireKeyEdit::onEdited(ui::CControlUI* edit) {
    FireField field;
    int stage;
    if (!findField(edit, field, stage))
        return;
    const std::optional<int> value = parseFireNumber(edit->GetText());
    if (!value)
        return;  // the user is still typing ("" or "-")
    // An empty or partial partner edit counts as 0 in the sum.
    const int partner = hasPartner(field) ? parseFireNumber(textOf(partnerOf(field), stage)).value_or(0) : 0;
    if (const std::optional<int> replacement = fireReplacement(field, m_traits.m20, *value, partner)) {
        // The replacement is a change of its own and is checked in turn.
        edit->SetText(std::to_string(*replacement));
        onEdited(edit);
        return;
    }
    // Every accepted value saves the whole preset: all stages, plus the keep-left flag.
    Save();
}

void FireKeyEdit::onKeepLeftChanged(bool ticked) {
    // Acts only for M72, only after a preset was loaded, and only with profile2 present.
    if (m_traits.family != Family::M72 || m_preset < 0 || !m_context.profile2)
        return;
    for (KeyAssignment& a : *m_context.profile2) {
        // Matches kind 11 assignments whose low four bits of p1 equal the preset. Preset 3 ticked
        // writes 19, and unticked writes 3; any other high bits are cleared.
        if (a.kind != 11 || (a.p1 & 0x0F) != m_preset)
            continue;
        a.p1 = static_cast<uint8_t>(m_preset + (ticked ? 16 : 0));
        // Each changed assignment is sent on its own call with a copy of its bytes.
        onDevice([manager = m_context.manager, a] {
            const KeyBytes bytes{a.kind, a.p1, a.p2, a.p3};
            if (manager)
                manager->writeKeyAssignment(Family::M72, 1, static_cast<int>(a.position), &bytes);
        });
    }
}

void FireKeyEdit::onColourClicked(int stage) {
    Argb colour = colourOf(stage);
    const bool picked = m_context.pickColour ? m_context.pickColour(m_context.window, colour)
                                             : ColorPicker::Pick(m_context.window, colour);
    // A cancelled pick leaves the swatch and the records as they were.
    if (!picked)
        return;
    if (ui::CControlUI* swatch = control(FireField::Colour, stage))
        swatch->SetBkColor(colour | 0xFF000000);
    Save();
}

void FireKeyEdit::Notify(ui::TNotifyUI& msg) {
    ui::CControlUI* sender = msg.pSender;
    // While loading, every notification is dropped, including the controls' own.
    if (!sender || m_loading)
        return;
    // The page's window reports every control; only this panel's own are handled here.
    bool mine = false;
    // Walks up the parent chain from the sender; only controls inside this panel pass.
    for (ui::CControlUI* c = sender; c && !mine; c = c->GetParent())
        mine = c == this;
    if (!mine)
        return;
    const std::string suffix(m_traits.suffix);
    // Example line: "result_fire_count1_M41----FireKeyEdit_M41----click;\n".
    const std::string line = sender->GetName() + "----FireKeyEdit" + suffix + "----" + msg.sType + ";\n";
    if (m_context.trace)
        m_context.trace(line);
    else
        platform::writeDebugOutput(line);
    const std::string& name = sender->GetName();
    if (msg.sType == "textchanged") {
        onEdited(sender);
    } else if (msg.sType == "selectchanged") {
        // Besides keep-left, any other select change inside an M20 panel saves; other families
        // ignore it.
        if (name == "keep_left_check" + suffix)
            onKeepLeftChanged(static_cast<ui::CCheckBoxUI*>(sender)->GetCheck());
        else if (m_traits.m20)
            Save();  // a stop flag
    } else if (msg.sType == "click") {
        // A name matches at most one preset button.
        for (int preset = 0; preset < 7; ++preset)
            if (name == std::string(kGunButtons[preset]) + suffix)
                LoadPreset(preset);
        // Colour swatches respond only for loaded stages.
        for (int stage = 1; stage <= static_cast<int>(m_stages.size()); ++stage)
            if (name == fireControlName(m_traits, FireField::Colour, stage))
                onColourClicked(stage);
    }
}
