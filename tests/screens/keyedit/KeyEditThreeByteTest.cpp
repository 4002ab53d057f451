// The M20-series key dialogs: one key only, three-byte list values, and macros placed in the
// device's macro memory through the family's device sync (a recording fake here).
#include "KeyEditFixture.h"
#include "ui/List.h"

using namespace testing_support;
using ui::headless::HeadlessWindow;

namespace {

// The encoding-B sync as the dialog sees it: placements answer from a script and re-point the
// other kind 6/14 buttons as a re-pack would; releases and placements are recorded in order.
class FakePackedSync final : public IMacroDeviceSync {
public:
    // Keeps a reference to the fixture's two key lists, so placements rewrite the same assignments
    // the dialog edits. The fixture declares the lists before the sync, so they exist when it is
    // built.
    explicit FakePackedSync(std::array<std::vector<KeyAssignment>, 2>& lists) : m_lists(lists) {}
    // Reading, uploading, renaming and deleting do nothing, and an upload always reports success.
    void ReadDeviceMacros() override {}
    bool UploadMacro(MacroRecord&) override { return true; }
    void SetDeviceMacroName(const MacroRecord&) override {}
    void DeleteDeviceMacro(MacroRecord&) override {}
    // Logs the call, then answers from the script. With no answer set, the result is "no room" and
    // nothing changes. Otherwise the record takes the answer as its device index, and every kind 6
    // or 14 entry in both lists has p2 raised by movedBy. For example, 0x20 + 0x10 gives 0x30,
    // wrapping modulo 256 through the uint8_t cast.
    std::optional<int> PlaceMacro(MacroRecord& record) override {
        calls.push_back("place " + record.name);
        if (!answer)
            return std::nullopt;
        record.deviceIndex = *answer;
        for (auto& list : m_lists)
            for (KeyAssignment& a : list)
                if (a.kind == 6 || a.kind == 14)
                    a.p2 = static_cast<uint8_t>(a.p2 + movedBy);
        return answer;
    }
    // Only recorded: the lists are left as they are.
    void ReleaseButtonMacro(int list, uint32_t position) override {
        calls.push_back("release " + std::to_string(list) + " " + std::to_string(position));
    }
    // Room is measured by measureMacro with fixed limits rather than by a device.
    MacroRoom roomFor(const MacroRecord& r) override { return measureMacro(r, 224, 16); }
    MacroNameLookup& macroNames() override { return m_names; }

    // Empty means the pack finds no room for the macro.
    std::optional<int> answer;
    int movedBy = 0;
    std::vector<std::string> calls;

private:
    class NoNames final : public MacroNameLookup {
    public:
        // No device id has a name.
        std::optional<std::string> macroName(uint16_t) override { return std::nullopt; }
    };
    std::array<std::vector<KeyAssignment>, 2>& m_lists;
    NoNames m_names;
};

class ThreeByteKeyEditTest : public KeyEditTest {
protected:
    // Rebuilds both lists as six entries each, whose last member carries the entry's index. Entry
    // 0 is then given a non-zero assignment. The record points into lists[0], so every test must
    // call this before it changes that list for a dialog run.
    KeyEditContext contextFor(Family family, uint32_t position) {
        for (auto& list : lists) {
            list.clear();
            for (uint32_t p = 0; p < 6; ++p)
                list.push_back({0, 0, 0, 0, p});
            list[0] = {1, 1, 0, 0, 0};
        }
        KeyEditContext c;
        c.family = family;
        c.parent = owner.get();
        // These families have two key lists, so the third slot is null.
        c.keyLists = {&lists[0], &lists[1], nullptr};
        c.record = &lists[0][position];
        c.macroFiles = &pageMacros;
        c.macroSync = &sync;
        // Messages are collected instead of shown, so tests can compare them.
        c.showMessage = [this](ui::WindowImplBase*, std::string_view text) { messages.emplace_back(text); };
        c.hooks = &hooks;
        c.clock = &m_clock;
        return c;
    }

    std::array<std::vector<KeyAssignment>, 2> lists;
    FakePackedSync sync{lists};
};

// Both M20 families take one key only: after A and then B, the result shows and stores just
// Shift+B.
TEST_F(ThreeByteKeyEditTest, TakesOneKeyOnlyAndStoresModifiersAndKey) {
    for (Family family : {Family::M20, Family::M20_Driver}) {
        const std::string s(keyEditTraits(family).suffix);
        KeyEditContext context = contextFor(family, 3);
        runDialog(context, [&](HeadlessWindow& w) {
            EXPECT_EQ(w.GetTitle(), keyEditTraits(family).title);
            w.Click("user_defined_setting" + s);
            w.Click("shift_check" + s);
            hooks.keyDown(0x41);
            m_clock.advance(50);
            hooks.keyDown(0x42);
            EXPECT_EQ(w.Manager().FindControl("result_key_value" + s)->GetText(), "Shift+B");
            w.Click("btn_ok" + s);
        });
        EXPECT_TRUE(sameBytes(lists[0][3], bytesOf(2, 0x02, 0x05))) << s << " " << show(lists[0][3]);
    }
}

// Each case picks an item in one tab's list and names the three bytes the record should then hold.
TEST_F(ThreeByteKeyEditTest, ListValuesAreTheThreeByteForm) {
    struct Case {
        const char* tab;
        const char* list;
        int item;
        KeyAssignment expected;
    };
    const Case cases[] = {
        {"standard_mouse_keys_setting", "result_standard_mouse_keys_value", 1, bytesOf(1, 2, 0)},
        {"multimedia_setting", "result_multimedia_value", 0, bytesOf(3, 0x00, 0xB5)},
        {"web_setting", "result_web_value", 2, bytesOf(3, 0x02, 0x24)},
        {"pc_setting", "result_pc_value", 1, bytesOf(3, 0x01, 0x92)},
        {"special_keys_setting", "result_special_keys_value", 1, bytesOf(5, 0, 0)},
        {"fire_macro_setting", "result_fire_macro_value", 6, bytesOf(12, 8, 0)},
    };
    for (const Case& c : cases) {
        KeyEditContext context = contextFor(Family::M20, 3);
        runDialog(context, [&](HeadlessWindow& w) {
            // The M20 dialog shows the fire macro tab.
            EXPECT_TRUE(w.Manager().FindControl("fire_macro_setting_M20")->IsVisible());
            w.Click(std::string(c.tab) + "_M20");
            // The cast yields null if the control is not a list, which the next assertion reports.
            auto* list = dynamic_cast<ui::CListUI*>(w.Manager().FindControl(std::string(c.list) + "_M20"));
            ASSERT_NE(list, nullptr) << c.list;
            list->SelectItem(c.item);
            w.Click("btn_ok_M20");
        });
        EXPECT_TRUE(sameBytes(lists[0][3], c.expected)) << c.tab << ": " << show(lists[0][3]);
    }
}

TEST_F(ThreeByteKeyEditTest, AMacroIsPlacedWhereThePackPutsItAndOtherMacroButtonsFollow) {
    MacroRecord burst = macro("burst");
    burst.bytes[0] = 1;  // a macro whose first byte is 1 is played as kind 14
    pageMacros.push_back(std::make_unique<MacroRecord>(burst));
    KeyEditContext context = contextFor(Family::M20_Driver, 3);
    lists[0][3] = {6, 0x01, 0x40, 0, 3};  // the button played another macro before
    lists[1][2] = {6, 0x01, 0x20, 0, 2};  // a macro button of the other key mode
    // The answer's high byte and low byte become the record's second and third bytes: 0x0160 gives
    // 14, 0x01, 0x60.
    sync.answer = 0x0160;
    // The other mode's kind 6 button at 0x20 should follow the re-pack to 0x30.
    sync.movedBy = 0x10;
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("base_macro_setting_M20_Driver");
        dynamic_cast<ui::CListUI*>(w.Manager().FindControl("result_macro_file_value_M20_Driver"))
            ->SelectItem(0);
        w.Click("btn_ok_M20_Driver");
    });
    EXPECT_EQ(sync.calls, (std::vector<std::string>{"release 0 3", "place burst"}))
        << "the old macro leaves first, making room";
    EXPECT_TRUE(sameBytes(lists[0][3], bytesOf(14, 0x01, 0x60))) << show(lists[0][3]);
    EXPECT_TRUE(sameBytes(lists[1][2], bytesOf(6, 0x01, 0x30))) << show(lists[1][2]);
}

// With no room, the record keeps the zero assignment from contextFor, and the single message is
// text *080.
TEST_F(ThreeByteKeyEditTest, NoRoomShows080AndKeepsTheRecord) {
    pageMacros.push_back(std::make_unique<MacroRecord>(macro("burst")));
    KeyEditContext context = contextFor(Family::M20, 3);
    sync.answer = std::nullopt;
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("base_macro_setting_M20");
        dynamic_cast<ui::CListUI*>(w.Manager().FindControl("result_macro_file_value_M20"))->SelectItem(0);
        w.Click("btn_ok_M20");
    });
    EXPECT_TRUE(sameBytes(lists[0][3], bytesOf(0, 0, 0))) << show(lists[0][3]);
    EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*080")});
}

TEST_F(ThreeByteKeyEditTest, AMacroButtonIsReleasedUnlessItKeepsItsMacro) {
    pageMacros.push_back(std::make_unique<MacroRecord>(macro("burst")));
    KeyEditContext context = contextFor(Family::M20, 3);
    lists[0][3] = {6, 0x01, 0x21, 0, 3};
    runDialog(context, [&](HeadlessWindow& w) {
        // Replacing a macro with a standard mouse key releases the button's macro and places
        // nothing.
        dynamic_cast<ui::CListUI*>(w.Manager().FindControl("result_standard_mouse_keys_value_M20"))
            ->SelectItem(2);
        w.Click("btn_ok_M20");
    });
    EXPECT_TRUE(sameBytes(lists[0][3], bytesOf(1, 4, 0))) << show(lists[0][3]);
    EXPECT_EQ(sync.calls, std::vector<std::string>{"release 0 3"});

    // Choosing the macro the button already plays keeps it on the device.
    sync.calls.clear();
    // contextFor clears the lists, so the macro button is set again after it.
    context = contextFor(Family::M20, 3);
    lists[0][3] = {6, 0x01, 0x21, 0, 3};
    // The macro already sits where the button points. Placing it again returns the same index, so
    // nothing is released and the record keeps kind 6.
    pageMacros[0]->deviceIndex = 0x0121;
    sync.answer = 0x0121;
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("base_macro_setting_M20");
        dynamic_cast<ui::CListUI*>(w.Manager().FindControl("result_macro_file_value_M20"))->SelectItem(0);
        w.Click("btn_ok_M20");
    });
    EXPECT_EQ(sync.calls, std::vector<std::string>{"place burst"});
    EXPECT_TRUE(sameBytes(lists[0][3], bytesOf(6, 0x01, 0x21))) << show(lists[0][3]);
}

}  // namespace
