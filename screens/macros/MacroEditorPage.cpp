/*
 * A container control that is one family's macro editor: it builds its layout on the first
 * SetManager and turns the selected macro's byte stream into a content list of event nodes and
 * back. Notifications of controls ending in the family suffix go first to handleShared and then to
 * notifyPage, and each is followed by refreshRoom. Keyboard and mouse hooks feed the recorder
 * while a recording runs, and each new event is appended to the list. Edits, inserts, deletes and
 * bulk delay changes re-encode the list in commitContent. Loop changes may patch the stored bytes
 * directly in applyLoop. uploadAndSave then sends the macro and saves it. A preview plays the list
 * step by step on a timer.
 */
#include "screens/macros/MacroEditorPage.h"

// Sections: construction and layout; notifications; recording; loop and delay settings;
// inserting, editing and deleting events; content list helpers.

#include <algorithm>
#include <charconv>

#include "macros/MacroEventCodes.h"
#include "screens/macros/MacroEditDialog.h"
#include "screens/macros/MacroListUI.h"
#include "screens/macros/MacroMenu.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"

namespace {

using namespace macro_event;

// Lenient parse: a leading number is taken even when text follows ("12ab" gives 12). Empty or
// non-numeric text gives the fallback. Overflow saturates at ±2147483647.
int parseInt(const std::string& text, int fallback) {
    int value = fallback;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? -2147483647 : 2147483647;
    return ec == std::errc() ? value : fallback;
}

}  // namespace

// ---- construction and layout ----

MacroEditorPage::MacroEditorPage(Family family, ui::WindowImplBase* owner, MacroPageServices services)
    : m_traits(macroScreenTraits(family)), m_owner(owner), m_services(services), m_recorder(m_traits) {
    // The hooks live as long as the page; they only note input while a recording runs.
    m_keyboardHook = m_services.hooks.installKeyboardHook([this](const platform::KeyboardInput& in) {
        // Escape stops a preview, wherever the focus is.
        constexpr uint32_t kEscape = 0x1B;
        // Only key-down messages stop the preview, so releasing Escape does nothing more.
        if (m_preview && in.vk == kEscape &&
            (in.message == platform::input_message::kKeyDown ||
             in.message == platform::input_message::kSysKeyDown))
            stopPreview();
        // The recorder returns how many events the input added; appendRecorded shows just those.
        if (m_recorder.recording())
            appendRecorded(m_recorder.onKey(in, m_services.clock.nowMs()));
    });
    m_mouseHook = m_services.hooks.installMouseHook([this](const platform::MouseInput& in) {
        // A click on the record button stops the recording and is no part of it. The hook sees
        // the click before the window has seen the pointer arrive, so the position decides too.
        if (m_recorder.recording() && !isOverRecordButton(in.x, in.y))
            appendRecorded(m_recorder.onMouse(in, m_services.clock.nowMs()));
    });
}

// The timer is killed and the hooks are released first, so neither a tick nor a hook callback
// reaches a page being destroyed.
MacroEditorPage::~MacroEditorPage() {
    if (m_manager)
        m_manager->KillTimer(this, kPreviewTimer);
    m_keyboardHook.reset();
    m_mouseHook.reset();
    if (m_manager)
        m_manager->RemoveNotifier(this);
}

void MacroEditorPage::SetManager(ui::CPaintManagerUI* manager, ui::CControlUI* parent) {
    if (m_manager && m_manager != manager)
        m_manager->RemoveNotifier(this);
    // The base class must see the new manager before find works, since find goes through
    // m_manager.
    ui::CContainerUI::SetManager(manager, parent);
    if (!manager)
        return;
    // Again after the page was moved (detached, then attached): a duplicate is ignored.
    manager->AddNotifier(this);
    if (m_built)
        return;
    // Set before building, so a failed build is not retried on a later attach; m_buildError keeps
    // the reason.
    m_built = true;
    ui::CDialogBuilder builder;
    ui::BuildResult built = builder.Create(skinFile(), this, manager);
    if (!built) {
        m_buildError = built.error;
        return;
    }
    Add(built.root);
    // Without the content list, Notify returns at once, so the page stays inert.
    m_content = dynamic_cast<MacroListUI*>(find(m_traits.contentList));
    if (!m_content)
        m_buildError = skinFile() + " has no MacroList named " + m_traits.name(m_traits.contentList);
    onBuilt();
    showPreviewArea();
    refreshRoom();
}

// The builder asks for each custom tag; only "MacroList" is made here.
ui::CControlUI* MacroEditorPage::CreateControl(std::string_view tag) {
    if (tag == "MacroList")
        return new MacroListUI;
    return nullptr;
}

ui::CControlUI* MacroEditorPage::find(std::string_view base) const {
    return m_manager ? m_manager->FindControl(m_traits.name(base)) : nullptr;
}

// An encoding A stream is never empty: it is at least its final 0x00, the same byte stopRecording
// keeps at the end.
std::vector<uint8_t> MacroEditorPage::emptyStream() const {
    return macroFamilyTraits(m_traits.family).encoding == MacroEncoding::A ? std::vector<uint8_t>{0x00}
                                                                           : std::vector<uint8_t>{};
}

// ---- notifications ----

void MacroEditorPage::Notify(ui::TNotifyUI& msg) {
    if (!m_content)
        return;
    if (msg.sType == "Change_Language_Profile" || msg.sType == "Update_Profile") {
        // The texts composed with numbers, in the new language; also after a read, as the page
        // may be built before the start language is loaded, and the device's room changes.
        refreshRoom();
        showPreviewArea();
        return;
    }
    if (!msg.pSender)
        return;
    const std::string& name = msg.pSender->GetName();
    // Only this family's controls: their names end in the family code.
    if (name.size() <= m_traits.suffix.size() || !name.ends_with(m_traits.suffix))
        return;
    const std::string base = name.substr(0, name.size() - m_traits.suffix.size());
    // Anything handleShared does not claim goes to notifyPage.
    if (!handleShared(msg, base))
        notifyPage(msg, base);
    // Whatever changed the macro, its name or the device's macros shows at once.
    refreshRoom();
}

bool MacroEditorPage::handleShared(ui::TNotifyUI& msg, const std::string& base) {
    const std::string& type = msg.sType;
    // Menu actions count only when they come from one of the two lists.
    const bool fromList = msg.pSender == infoList() || msg.pSender == m_content;
    if (type == "click" && base == "recordButton") {
        m_recorder.recording() ? stopRecording() : startRecording();
        return true;
    }
    if (type == "mouseenter" && base == "recordButton") {
        m_recorder.setPointerOverRecordButton(true);
        return true;
    }
    if (type == "mouseleave" && base == "recordButton") {
        m_recorder.setPointerOverRecordButton(false);
        return true;
    }
    if (type == "click" && (base == "delay_record" || base == "delay_setting" || base == "delay_no")) {
        // delay_record gives mode 0, delay_setting 1 and delay_no 2; only mode 1 enables the delay
        // edit. The recorder gets the fixed delay in every case.
        const int mode = base == "delay_record" ? 0 : base == "delay_setting" ? 1 : 2;
        m_recorder.setDelayMode(mode);
        if (ui::CControlUI* edit = find("delay_edit"))
            edit->SetEnabled(mode == 1);
        m_recorder.setFixedDelayMs(fixedDelayMs());
        return true;
    }
    if (type == "click") {
        // The index in the family's loop option list is the loop mode.
        for (int i = 0; i < m_traits.loopOptionCount; ++i)
            if (base == m_traits.loopOptions[i]) {
                selectLoopMode(i);
                return true;
            }
        if (m_traits.hasStopPair && (base == "circle_stop" || base == "circle_continue")) {
            const bool stop = base == "circle_stop";
            // Re-clicking the selected stop option leaves the stored bytes as they are.
            if (stop != m_stop) {
                m_stop = stop;
                applyLoop();
            }
            return true;
        }
    }
    if (type == "click" && base == "macro_try") {
        m_preview ? stopPreview() : startPreview();
        return true;
    }
    if (type == "click" &&
        (base == "delay_bulk_set" || base == "delay_bulk_scale" || base == "delay_bulk_remove")) {
        bulkDelays(base == "delay_bulk_set"     ? BulkDelayOp::Set
                   : base == "delay_bulk_scale" ? BulkDelayOp::Scale
                                                : BulkDelayOp::Remove);
        return true;
    }
    if (type == "textchanged" && base == "delay_edit") {
        onDelayEditChanged();
        return true;
    }
    if (type == "textchanged" && base == "circle_edit") {
        onCountEditChanged();
        return true;
    }
    if (type == "itemselect" && base == "macro_insert_combo") {
        // A negative index means no item, which inserts nothing. Otherwise the index is passed on
        // as an inset_content_data notice that the next branch turns into insertEvent.
        if (static_cast<int>(msg.wParam) >= 0)
            m_manager->SendNotify(msg.pSender, "inset_content_data", msg.wParam, 0, true);
        return true;
    }
    if (type == "inset_content_data" && base == "macro_insert_combo") {
        insertEvent(static_cast<int>(msg.wParam));
        return true;
    }
    // While recording, the menu notice is still consumed, so notifyPage never opens one either.
    if (type == "menu" && fromList) {
        if (!m_recorder.recording())
            openMenu(msg);
        return true;
    }
    if (fromList && type == "menu_Content_Edit") {
        editEvent();
        return true;
    }
    if (fromList && type == "menu_Content_Delete") {
        deleteEvent();
        return true;
    }
    return false;
}

void MacroEditorPage::openMenu(ui::TNotifyUI& msg) {
    // ptMouse is relative to the host window; adding the window's top-left gives screen
    // coordinates for the menu.
    ui::Point screen = msg.ptMouse;
    if (m_owner && m_owner->GetHost()) {
        const ui::Rect window = m_owner->GetHost()->GetWindowRect();
        screen.x += window.left;
        screen.y += window.top;
    }
    CMenuWndEx::ShowMenu(m_owner, msg.pSender, screen);
}

// ---- recording ----

bool MacroEditorPage::isOverRecordButton(int screenX, int screenY) const {
    // Mouse hook positions are in screen coordinates; subtracting the window origin compares them
    // with the button's window-relative rectangle. Without the button or host this answers false,
    // so every mouse event is recorded.
    ui::CControlUI* button = find("recordButton");
    if (!button || !m_owner || !m_owner->GetHost())
        return false;
    const ui::Rect window = m_owner->GetHost()->GetWindowRect();
    return button->GetPos().Contains({screenX - window.left, screenY - window.top});
}

void MacroEditorPage::setRecordButtonLook(bool recording) {
    auto* button = dynamic_cast<ui::CButtonUI*>(find("recordButton"));
    if (!button)
        return;
    // The same image for normal, hot and pushed keeps the look fixed while the pointer is over the
    // button.
    const std::string image =
        "file='" + std::string(recording ? m_traits.recordingImage : m_traits.idleImage) + "'";
    button->SetNormalImage(image);
    button->SetHotImage(image);
    button->SetPushedImage(image);
    button->SetText(recording ? "%{*043}" : "%{*042}");
}

void MacroEditorPage::setRecordingLocks(bool recording) {
    // The locked controls are the family's list; unlocking alone would also enable both edits,
    // hence the two checks after.
    for (std::string_view base : m_traits.recordingLocks)
        if (ui::CControlUI* c = find(base))
            c->SetEnabled(!recording);
    if (recording)
        return;
    // The two edits were unlocked with the rest; each is live only with its option.
    if (ui::CControlUI* edit = find("circle_edit"))
        edit->SetEnabled(m_loopMode == 0);
    if (ui::CControlUI* edit = find("delay_edit"))
        edit->SetEnabled(m_recorder.delayMode() == 1);
}

void MacroEditorPage::startRecording() {
    // Needs a selected macro; the preview stops first so its steps never mix with recorded input.
    if (!selectedMacro())
        return;
    stopPreview();
    setRecordButtonLook(true);
    clearContent();
    setRecordingLocks(true);
    // The fixed delay is passed before start so the first event already uses the current edit.
    m_recorder.setFixedDelayMs(fixedDelayMs());
    m_recorder.start(m_loopMode);
}

void MacroEditorPage::appendRecorded(size_t count) {
    // Called from the hook procedures: append only.
    const auto& events = m_recorder.events();
    // The last count events are the new ones and go to the list's end; a count of 0 makes the loop
    // run no times. count must not exceed the recorder's event count.
    for (size_t i = events.size() - count; i < events.size(); ++i)
        addContentItem(events[i], m_content->NodeCount());
    if (count > 0)
        refreshRoom();
}

void MacroEditorPage::stopRecording() {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    setRecordButtonLook(false);
    MacroRecorder::Result result = m_recorder.stop();
    // The stream comes from the recorder's events, not the list; encoding A gets a trailing 0x00
    // if the encoder left none.
    macro->bytes = EncodeMacro(m_traits.family, result.events, m_loopMode, countFromEdit(), m_stop);
    if (macroFamilyTraits(m_traits.family).encoding == MacroEncoding::A &&
        (macro->bytes.empty() || macro->bytes.back() != 0x00))
        macro->bytes.push_back(0x00);
    uploadAndSave();
    // On an unbalanced result the list is rebuilt from the stored bytes, so it shows what was
    // encoded rather than the raw capture.
    if (result.unbalanced)
        showMacro(macro);
    setRecordingLocks(false);
}

// ---- loop and delay settings ----

int MacroEditorPage::countFromEdit() const {
    ui::CControlUI* edit = find("circle_edit");
    // Empty or malformed text counts as 1, and "0" also becomes 1; the result lies within
    // 1..countMax.
    return std::clamp(parseInt(edit ? edit->GetText() : "", 1), 1, m_traits.countMax);
}

int MacroEditorPage::fixedDelayMs() const {
    ui::CControlUI* edit = find("delay_edit");
    const int entry = parseInt(edit ? edit->GetText() : "", 0);
    // With a delayUnitMs of 10, an entry of 5 gives 50 ms, and an entry of 0 is raised to one
    // unit, 10 ms. Otherwise the entry is taken in milliseconds within 0..delayEditMax.
    if (m_traits.delayUnitMs > 1)
        return std::clamp(entry, 1, m_traits.delayEditMax) * m_traits.delayUnitMs;
    return std::clamp(entry, 0, m_traits.delayEditMax);
}

void MacroEditorPage::onDelayEditChanged() {
    ui::CControlUI* edit = find("delay_edit");
    const std::string text = edit->GetText();
    const int value = parseInt(text, 0);
    // In unit mode an empty edit is left empty while typing, but "0" becomes "1". In both modes,
    // too large a value is cut to delayEditMax.
    if (m_traits.delayUnitMs > 1) {
        if (value > m_traits.delayEditMax)
            edit->SetText(std::to_string(m_traits.delayEditMax));
        else if (value < 1 && !text.empty())
            edit->SetText("1");
    } else if (value > m_traits.delayEditMax) {
        edit->SetText(std::to_string(m_traits.delayEditMax));
    }
    m_recorder.setFixedDelayMs(fixedDelayMs());
}

void MacroEditorPage::onCountEditChanged() {
    ui::CControlUI* edit = find("circle_edit");
    const int value = parseInt(edit->GetText(), 0);
    // Empty text parses as 0 and is rewritten to "1", so the count edit never stays empty.
    if (value > m_traits.countMax)
        edit->SetText(std::to_string(m_traits.countMax));
    else if (value < 1)
        edit->SetText("1");
    applyLoop();
}

void MacroEditorPage::selectLoopMode(int mode) {
    // The edit's state follows the option even when the mode is unchanged; the bytes are patched
    // only on a change.
    if (ui::CControlUI* edit = find("circle_edit"))
        edit->SetEnabled(mode == 0);
    if (mode == m_loopMode)
        return;
    m_loopMode = mode;
    applyLoop();
}

void MacroEditorPage::applyLoop() {
    MacroRecord* macro = selectedMacro();
    // The size floor must cover every index written below, including header + 1 and the last byte.
    if (!macro || macro->bytes.size() < static_cast<size_t>(m_traits.loopPatchMinBytes))
        return;
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    // Encoding C cannot be patched in place, so the list is encoded anew instead.
    if (codec.encoding == MacroEncoding::C) {
        // The keyboard's loop part changes length with the mode: encode the stream anew.
        commitContent();
        return;
    }
    const int count = countFromEdit();
    std::vector<uint8_t>& bytes = macro->bytes;
    if (codec.encoding == MacroEncoding::A) {
        int value = count;  // loopMode 0
        // M72 maps loop modes 1, 2 and 3 to 127, 128 and 0, and mode 0 to the count. Other
        // encoding A families store 0 for mode 1 and the count otherwise.
        if (m_traits.family == Family::M72)
            value = m_loopMode == 1 ? 127 : m_loopMode == 2 ? 128 : m_loopMode == 3 ? 0 : count;
        else if (m_loopMode == 1)
            value = 0;
        bytes[0] = kLoop;
        bytes[1] = static_cast<uint8_t>(value);
    } else {
        // Byte 0 holds the stop flag, and a 2- or 3-byte header precedes the loop marker. A count
        // of 3 is stored as 2, and any non-zero mode as 0xFF.
        const size_t header = codec.longLength ? 3 : 2;
        bytes[0] = m_stop ? 1 : 0;
        bytes[header] = kLoop;
        bytes[header + 1] = static_cast<uint8_t>(m_loopMode == 0 ? count - 1 : 0xFF);
        // The checksum covers everything from byte 1 to the end marker.
        unsigned sum = 0;
        for (size_t i = 1; i + 1 < bytes.size(); ++i)
            sum += bytes[i];
        // For example, a sum of 0x1234 keeps 0x34, and 0x34 ^ 0x5A stores 0x6E in the last byte.
        bytes.back() = static_cast<uint8_t>((sum & 0xFF) ^ 0x5A);
    }
    uploadAndSave();
}

// ---- inserting, editing and deleting events ----

void MacroEditorPage::whileDialogOpen(const std::function<void()>& body) {
    // The editor is disabled while a modal dialog or message runs and enabled again afterwards.
    ui::CControlUI* container = find("macro_edit_container");
    if (container)
        container->SetEnabled(false);
    body();
    if (container)
        container->SetEnabled(true);
}

void MacroEditorPage::tell(const std::string& text) {
    if (m_services.showMessage)
        whileDialogOpen([&] { m_services.showMessage(text); });
}

void MacroEditorPage::insertEvent(int index) {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    // When the family checks room, nothing is inserted if MacroHasRoom refuses, and no dialog
    // opens.
    if (m_traits.insertChecksRoom && !MacroHasRoom(m_traits.family, contentEvents(), m_loopMode, 3))
        return;
    const MacroEventCodes codes = MacroEventCodes::of(m_traits.family);
    std::vector<MacroEvent> added;
    whileDialogOpen([&] {
        // The combo index picks the event: 0 and 1 a key press or release, 2 a delay, 3 to 5 a
        // left, right or middle click, and 6 a pointer move.
        switch (index) {
            case 0:
            case 1:
                if (auto key = MacroEditDialog::ShowForKey(m_owner, m_traits.family, m_services.hooks)) {
                    const bool press = index == 0;
                    added.push_back(key->special ? codes.modifier(press, key->code)
                                                 : codes.key(press, key->code));
                }
                break;
            case 2:
                if (auto v = MacroEditDialog::ShowForValues(m_owner, m_traits.family, 6))
                    added.push_back(codes.delay(m_traits.pauseFromEntry(v->x)));
                break;
            case 3:
            case 4:
            case 5: {
                const int bit = index == 3 ? 1 : index == 4 ? 2 : 4;
                // A click becomes a press, a 50 ms delay and a release of button bit 1, 2 or 4.
                added = {codes.button(true, bit), codes.delay(50), codes.button(false, bit)};
                break;
            }
            case 6:
                if (auto v = MacroEditDialog::ShowForValues(m_owner, m_traits.family, 5)) {
                    // The keyboard stores a move as two kMove items, X then Y; split families use
                    // kMoveX and kMoveY. Others pack both into one value, so x = -1, y = 2 gives
                    // 0xFF02.
                    if (codes.keyboard())
                        added = {{keyboard_macro_event::kMove, v->x}, {keyboard_macro_event::kMove, v->y}};
                    else if (m_traits.splitMoves)
                        added = {{kMoveX, v->x}, {kMoveY, v->y}};
                    else
                        added.push_back({kMove, ((v->x & 0xFF) << 8) | (v->y & 0xFF)});
                }
                break;
            default:
                break;
        }
    });
    if (auto* combo = dynamic_cast<ui::CComboUI*>(find("macro_insert_combo")))
        combo->SelectItem(-1, false, false);
    if (added.empty())
        return;
    // New events go after the selected item, or at the end when nothing is selected.
    int position = m_content->GetCurSel() >= 0 ? m_content->GetCurSel() + 1 : m_content->NodeCount();
    for (const MacroEvent& e : added)
        addContentItem(e, position++);
    commitContent();
}

void MacroEditorPage::editEvent() {
    MacroRecord* macro = selectedMacro();
    const int selected = m_content->GetCurSel();
    // The selected node's type picks the dialog; macros without a selected node are left
    // unchanged.
    MacroListUI::Node* node = m_content->NodeAt(selected);
    if (!macro || !node)
        return;
    std::optional<MacroEvent> changed;
    const int type = node->type;
    const MacroEventCodes codes = MacroEventCodes::of(m_traits.family);
    whileDialogOpen([&] {
        if (codes.isDelay(type)) {
            if (auto v = MacroEditDialog::ShowForValues(m_owner, m_traits.family, 6))
                changed = codes.delay(m_traits.pauseFromEntry(v->x));
        } else if (codes.isKey(type)) {
            if (auto key = MacroEditDialog::ShowForKey(m_owner, m_traits.family, m_services.hooks)) {
                const bool press = codes.isPress(type);
                // For mouse families a plain key keeps its node type and takes the new code; for
                // the keyboard the event is rebuilt through codes.key.
                changed = key->special ? codes.modifier(press, key->code)
                                       : (codes.keyboard() ? codes.key(press, key->code)
                                                           : MacroEvent{type, key->code});
            }
        } else if (codes.isKeyboardMove(type)) {
            // Whether this keyboard move is the Y half follows from its position in the run of
            // moves.
            const bool isY = isKeyboardMoveY(selected);
            if (auto v = MacroEditDialog::ShowForValues(m_owner, m_traits.family, isY ? 8 : 7))
                changed = MacroEvent{type, v->x};
        } else if (!codes.keyboard() && type == kMove) {
            if (auto v = MacroEditDialog::ShowForValues(m_owner, m_traits.family, 5))
                changed = MacroEvent{kMove, ((v->x & 0xFF) << 8) | (v->y & 0xFF)};
        } else if (m_traits.splitMoves && (type == kMoveX || type == kMoveY)) {
            if (auto v = MacroEditDialog::ShowForValues(m_owner, m_traits.family, type == kMoveX ? 7 : 8))
                changed = MacroEvent{type, v->x};
        } else if (codes.isButton(type) && (node->value == 1 || node->value == 2 || node->value == 4)) {
            // Left, right and middle button items keep their direction and take the new button.
            if (auto b = MacroEditDialog::ShowForButton(m_owner, m_traits.family)) {
                const int bit = *b == 0 ? 1 : *b == 1 ? 2 : 4;
                changed = codes.button(codes.isPress(type), bit);
            }
        }
    });
    if (!changed)
        return;
    // The new event replaces the old one in place, and the same row stays selected.
    m_content->RemoveNode(selected);
    addContentItem(*changed, selected);
    m_content->SelectItem(selected, false, false);
    commitContent();
}

void MacroEditorPage::deleteEvent() {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    bool confirmed = false;
    whileDialogOpen([&] { confirmed = MacroEditDialog::Confirm(m_owner, m_traits.family); });
    // The selection is read after the dialog closes; nothing happens without a confirmation and a
    // selected row.
    const int selected = m_content->GetCurSel();
    if (!confirmed || selected < 0)
        return;
    m_content->RemoveNode(selected);
    commitContent();
}

// ---- content list helpers ----

bool MacroEditorPage::isKeyboardMoveY(int position) const {
    // The keyboard's pointer moves are X and Y items in a row: count the run before this one.
    int run = 0;
    // With three kMove nodes before position 3, the run is 3, so that node is a Y. At position 2
    // the run is 2, so the node is an X.
    for (int i = position - 1; i >= 0; --i) {
        const MacroListUI::Node* node = m_content->NodeAt(i);
        if (!node || node->type != keyboard_macro_event::kMove)
            break;
        ++run;
    }
    return run % 2 == 1;
}

void MacroEditorPage::addContentItem(const MacroEvent& event, int position) {
    const MacroEncoding encoding = macroFamilyTraits(m_traits.family).encoding;
    // Y-ness is judged at the insert position before insertion, so only the nodes already before
    // it count.
    const MacroContentItem item =
        encoding == MacroEncoding::C && event.type == keyboard_macro_event::kMove && isKeyboardMoveY(position)
            ? describeKeyboardMoveY(event)
            : describeMacroEvent(encoding, event);
    // Each node keeps the event's type and value, which contentEvents reads back for encoding.
    if (MacroListUI::Node* node = m_content->InsertNode(item.text, position)) {
        node->type = event.type;
        node->value = event.value;
    }
}

std::vector<MacroEvent> MacroEditorPage::contentEvents() const {
    std::vector<MacroEvent> events;
    for (int i = 0; i < m_content->NodeCount(); ++i)
        if (const MacroListUI::Node* node = m_content->NodeAt(i))
            events.push_back({node->type, node->value});
    return events;
}

void MacroEditorPage::clearContent() {
    if (m_content)
        m_content->RemoveAllNodes();
}

void MacroEditorPage::showMacro(const MacroRecord* record) {
    stopPreview();
    clearContent();
    if (!record)
        return;
    DecodedMacro decoded = DecodeMacro(m_traits.family, record->bytes);
    for (const MacroContentItem& item : decoded.items)
        addContentItem(item.event, m_content->NodeCount());
    // An empty stream shows nothing and leaves the loop controls as they are.
    if (decoded.loop.loopOption.empty())
        return;
    m_loopMode = decoded.loop.loopMode;
    m_stop = decoded.loop.stop;
    // The decoded option names are already full control names, so they skip find's suffixing.
    if (auto* option = dynamic_cast<ui::COptionUI*>(m_manager->FindControl(decoded.loop.loopOption)))
        option->Selected(true, false);
    if (!decoded.loop.stopOption.empty())
        if (auto* option = dynamic_cast<ui::COptionUI*>(m_manager->FindControl(decoded.loop.stopOption)))
            option->Selected(true, false);
    if (ui::CControlUI* edit = find("circle_edit")) {
        // The count text is written only when the edit is enabled; otherwise the old text stays.
        edit->SetEnabled(decoded.loop.countEditEnabled);
        if (decoded.loop.countEditEnabled)
            edit->SetText(std::to_string(decoded.loop.count));
    }
}

void MacroEditorPage::commitContent() {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    // The list, not the stored bytes, is the source; the loop settings come from the current
    // controls.
    macro->bytes = EncodeMacro(m_traits.family, contentEvents(), m_loopMode, countFromEdit(), m_stop);
    uploadAndSave();
}

void MacroEditorPage::uploadAndSave() {
    if (MacroRecord* macro = selectedMacro()) {
        // A failed upload shows a message, yet the macro is still saved locally.
        if (!m_services.sync.UploadMacro(*macro))
            tell(ui::Text("*083"));
        saveSelected();
    }
}

void MacroEditorPage::replaceContent(const std::vector<MacroEvent>& events) {
    clearContent();
    for (const MacroEvent& e : events)
        addContentItem(e, m_content->NodeCount());
}

// ---- delays in bulk ----

void MacroEditorPage::bulkDelays(BulkDelayOp op) {
    if (!selectedMacro() || m_recorder.recording())
        return;
    // The selected run of events, or every event when none is selected.
    int first = m_content->SelectionFirst(), last = m_content->SelectionLast();
    const bool run = first >= 0;
    if (!run) {
        first = 0;
        last = m_content->NodeCount() - 1;
    }
    long long entry = 0;
    if (op != BulkDelayOp::Remove) {
        ui::CControlUI* edit = find("delay_bulk_edit");
        const std::string text = edit ? edit->GetText() : "";
        // Set and Scale need a number; an empty entry leaves everything as it is.
        if (text.empty())
            return;  // no value: nothing to set
        entry = parseInt(text, 0);
    }
    const std::vector<MacroEvent> before = contentEvents();
    if (before.empty())
        return;
    const std::vector<MacroEvent> after =
        applyBulkDelays(m_traits, before, static_cast<size_t>(first), static_cast<size_t>(last), op, entry);
    // Nothing is replaced or uploaded when the operation changes no event.
    if (after == before)
        return;
    replaceContent(after);
    // The run stays selected, shorter by the delays removed from it.
    const int newLast = last - static_cast<int>(before.size() - after.size());
    if (run && newLast >= first)
        m_content->SelectRange(first, newLast);
    commitContent();
}

// ---- room on the device ----

void MacroEditorPage::setText(std::string_view base, const std::string& text) {
    // Rewrites only changed text, as refreshRoom runs after every notification.
    if (ui::CControlUI* c = find(base))
        if (c->GetText() != text)
            c->SetText(text);
}

void MacroEditorPage::refreshRoom() {
    MacroRecord* macro = selectedMacro();
    auto* bar = dynamic_cast<ui::CProgressUI*>(find("macro_room_bar"));
    if (!macro) {
        m_room = {};
        setText("macro_room_memory", "");
        setText("macro_room_macro", "");
        setText("macro_room_verdict", "");
        if (bar)
            bar->SetValue(0);
        return;
    }
    // While a recording runs the stream exists only as the events captured so far: encode
    // them as stopping would.
    MacroRecord candidate = *macro;
    // While recording, the list holds the captured events, which are encoded as stopping would
    // encode them. The stored macro itself is left untouched.
    if (m_recorder.recording())
        candidate.bytes = EncodeMacro(m_traits.family, contentEvents(), m_loopMode, countFromEdit(), m_stop);
    m_room = m_services.sync.roomFor(candidate);
    setText("macro_room_memory", macroRoomMemoryText(m_room));
    setText("macro_room_macro", macroRoomMacroText(m_room));
    setText("macro_room_verdict", macroRoomVerdictText(m_room));
    if (ui::CControlUI* verdict = find("macro_room_verdict"))
        if (auto* label = dynamic_cast<ui::CLabelUI*>(verdict))
            label->SetTextColor(m_room.fits() ? 0xFF9AA3AF : 0xFFFF6B6B);
    if (bar)
        bar->SetValue(macroRoomBarPerMille(m_room));
}

// ---- the safe preview ----

void MacroEditorPage::startPreview() {
    MacroRecord* macro = selectedMacro();
    // Needs a selected macro, no recording and a manager, since the steps run on the manager's
    // timer.
    if (!macro || m_recorder.recording() || !m_manager)
        return;
    // What the device would play: the stored stream, as the content list shows it.
    m_preview = std::make_unique<MacroPreview>(m_traits.family, contentEvents(),
                                               macroPreviewRounds(m_loopMode, countFromEdit()));
    // Counts and text start fresh, and the first step runs at once.
    m_previewArea = {};
    setText("macro_try", "%{*445}");
    showPreviewArea();
    previewStep();
}

void MacroEditorPage::stopPreview() {
    // A second stop is harmless: without a preview this returns before touching the timer or text.
    if (!m_preview)
        return;
    m_preview.reset();
    if (m_manager)
        m_manager->KillTimer(this, kPreviewTimer);
    setText("macro_try", "%{*444}");
}

void MacroEditorPage::previewStep() {
    if (!m_preview)
        return;
    // step returns the next pause, or nothing when the preview is finished.
    const std::optional<int> pause = m_preview->step(m_previewArea);
    showPreviewArea();
    if (!pause) {
        stopPreview();
        return;
    }
    // Even a pause of 0 goes through the timer, so Escape and the window keep their turn.
    m_manager->SetTimer(this, kPreviewTimer, static_cast<unsigned>(std::max(*pause, 1)));
}

void MacroEditorPage::showPreviewArea() {
    setText("macro_try_text", m_previewArea.text);
    std::string counts = ui::TextTable::Global().Text("*446");
    for (int value : {m_previewArea.clicks, m_previewArea.moves}) {
        // The first "%d" takes the clicks and the second the moves; a text without them is shown
        // as it is.
        const size_t at = counts.find("%d");
        if (at != std::string::npos)
            counts.replace(at, 2, std::to_string(value));
    }
    setText("macro_try_target", counts);
}

void MacroEditorPage::DoEvent(ui::TEventUI& event) {
    if (event.Type == ui::EventType::Timer && static_cast<unsigned>(event.wParam) == kPreviewTimer) {
        // The timer is killed at each tick, so it acts as a one-shot that previewStep re-arms with
        // the next pause.
        m_manager->KillTimer(this, kPreviewTimer);
        previewStep();
        return;
    }
    ui::CContainerUI::DoEvent(event);
}
