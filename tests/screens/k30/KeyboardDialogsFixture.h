/*
 * Gives each test a K30Store with default data over the simulator, a visible owner window, and the
 * services bundle the keyboard dialogs take. SetUp loads the store before the skin and the English
 * texts. TearDown closes the owner window and clears the texts, then checks that the headless
 * window system recorded no failures before the store and the simulator go. Text sent through
 * services.showMessage is collected in `messages` instead of being shown.
 */
#pragma once
// The keyboard key dialog and macro manager on the headless host: the K30 store over the
// keyboard simulator and the build's default data, fake hooks, clock and file dialogs, a
// private macro folder, and the shipped skins and English texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "keys/CurrentLanguage.h"
#include "platform/Paths.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeInputHooks.h"
#include "screens/k30/KeyboardDialogs.h"
#include "sessions/k30/K30Store.h"
#include "sim/Presets.h"
#include "tests/support/SimulatorFixture.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/List.h"
#include "ui/TextTable.h"

class KeyboardDialogsTest : public testing_support::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        // Every macro path of the store and the dialogs sits under this per-test folder, which is
        // made here so both find it present.
        m_macroRoot = std::filesystem::path(stateFolder()) / "macros";
        std::filesystem::create_directories(m_macroRoot);
        K30StoreServices storeServices;
        storeServices.clock = &clock;
        storeServices.programFolder = platform::programFolderPath();
        storeServices.macroStorage = macroStorage();
        store = std::make_unique<K30Store>(manager(), storeServices);
        store->keyCount = sim::kK30KeyCount;
        ASSERT_TRUE(store->loadDefaults());

        ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR);
        // Clearing first keeps the texts of an earlier test out, so ui::Text ids resolve to the
        // shipped English strings.
        ui::TextTable::Global().Clear();
        ASSERT_TRUE(ui::TextTable::Global().LoadFile(std::filesystem::path(TALVORAN_SKIN_DIR) / "Languages" /
                                                     "English.xml"));
        owner = std::make_unique<testing_support::TestWindow>("XML\\MessageBox.xml", "Page");
        ASSERT_TRUE(owner->Create(nullptr, "Page", ui::kStyleVisible, {0, 0, 1200, 800}))
            << owner->GetBuildError();

        services.hooks = &hooks;
        services.clock = &clock;
        services.dialogs = &dialogs;
        services.storage = macroStorage();
        services.showMessage = [this](ui::WindowImplBase*, std::string_view text) {
            messages.emplace_back(text);
        };
    }
    void TearDown() override {
        owner.reset();
        ui::TextTable::Global().Clear();
        // front() is read only on failure, when the list is not empty, because gtest evaluates the
        // streamed message only then.
        EXPECT_TRUE(system.Failures().empty()) << system.Failures().front();
        store.reset();
        SimulatorTest::TearDown();
    }
    // Both folders lie inside the test's state folder, and the second is never created here.
    MacroStorage macroStorage() const {
        return {m_macroRoot, std::filesystem::path(stateFolder()) / "no-program-folder"};
    }

    // at() throws for a name the store's maps lack instead of adding an empty record.
    KeyboardKeyRecord& key(int profile, int j) { return store->keyMaps[profile].at(K30Store::keyName(j)); }
    KeyboardKeyRecord& fn(int profile, int i) { return store->fnMaps[profile].at(K30Store::fnName(i)); }
    void addLibraryMacro(const std::string& name) {
        store->macroLibrary.push_back(
            std::make_unique<MacroRecord>(MacroRecord{name, {0x05, 0x00, 0x81, 0x04, 0x01, 0x04, 0x06}, -1}));
    }

    // Opens the key dialog on `record`, runs `steps` in it, and returns what the page is told.
    bool runKeyEdit(KeyboardKeyRecord& record, std::function<void(ui::headless::HeadlessWindow&)> steps,
                    KeyEditOpening opening = KeyEditOpening::Key) {
        // The script is registered before the dialog opens and runs once the dialog is modal.
        // ShowKeyboardKeyEdit returns its result only after the steps have closed it.
        system.ScriptModal("KeyEdit", std::move(steps));
        return ShowKeyboardKeyEdit(owner.get(), *store, record, opening, services);
    }
    static std::string textOf(ui::headless::HeadlessWindow& w, const std::string& name) {
        ui::CControlUI* c = w.Manager().FindControl(name);
        // A missing control yields a marker text, so the expectation fails with the control's name
        // instead of dereferencing null.
        return c ? c->GetText() : "<missing " + name + ">";
    }
    static void pick(ui::headless::HeadlessWindow& w, const std::string& list, int index) {
        auto* l = dynamic_cast<ui::CListUI*>(w.Manager().FindControl(list));
        ASSERT_NE(l, nullptr) << list;
        ASSERT_TRUE(l->SelectItem(index));
    }

    ui::headless::HeadlessWindowSystem system;
    platform::FakeInputHooks hooks;
    platform::FakeClock clock;
    platform::FakeFileDialogs dialogs;
    std::unique_ptr<K30Store> store;
    std::unique_ptr<testing_support::TestWindow> owner;
    KeyboardDialogServices services;
    std::vector<std::string> messages;

private:
    std::filesystem::path m_macroRoot;
};
