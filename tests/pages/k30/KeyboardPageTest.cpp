// The K30 keyboard page in the main window, over the shipped skin, the keyboard simulator and
// the build's default-data file; jobs run on their own threads, dialogs are scripted.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "pages/k30/CDialogKeySetting.h"
#include "pages/k30/KeyboardDeviceSide.h"
#include "platform/DeviceNotification.h"
#include "platform/Paths.h"
#include "platform/fake/FakeClock.h"
#include "sim/Presets.h"
#include "tests/support/SimulatorFixture.h"
#include "tests/support/SkinCopy.h"
#include "tests/support/TempFolder.h"
#include "ui/Combo.h"
#include "ui/GifAnim.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"
#include "ui/headless/HeadlessHost.h"

namespace {

using ProfileImage = std::array<uint8_t, 216>;
using Lighting = std::array<uint8_t, 4>;

constexpr int kKeyA = 59;      // "KB_3B": the A key in the keyboard's key order
constexpr int kSpaceBar = 94;  // "KB_5E"
// A key code put on the keyboard so that a key differs from its factory code.
constexpr uint8_t kCodeB = 0x05;

// The write requests the page sent: "WRITE_K30DATA 0".
class SentLog : public ui::INotifyUI {
public:
    // Records a notification as its type and wParam, but only when it has no sender and its type
    // begins with WRITE_. Control events therefore pass through unrecorded.
    void Notify(ui::TNotifyUI& msg) override {
        if (!msg.pSender && msg.sType.starts_with("WRITE_"))
            sent.push_back(msg.sType + " " + std::to_string(msg.wParam));
    }
    std::vector<std::string> sent;
};

class KeyboardPageTest : public testing_support::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR);
        // Macro storage goes under the test's state folder and is created here before the store
        // looks for it.
        m_macroRoot = std::filesystem::path(stateFolder()) / "macros";
        std::filesystem::create_directories(m_macroRoot);
        // The main window's profile automation reaches the process's own keyboard store, whose
        // library manager keeps the keyboard library loaded from one test to the next with
        // what the last test left on it: each test starts from the factory data.
        std::ifstream in(platform::programFolderPath() / K30Store::kDefaultDataFile, std::ios::binary);
        // The image starts as zeros of the store's image size, so a short or missing default-data
        // file leaves the remaining bytes zero.
        std::vector<uint8_t> factory(K30Store::kImageSize, 0);
        in.read(reinterpret_cast<char*>(factory.data()), static_cast<std::streamsize>(factory.size()));
        ASSERT_EQ(open(Family::K30), 0);
        // The factory image is written and the device reloaded, each required to return 0, before
        // any page reads the keyboard.
        ASSERT_EQ(manager().k30<contract::K30Export::Device_WriteEEpromData>(factory.data()), 0);
        ASSERT_EQ(manager().k30<contract::K30Export::Device_ReloadDevice>(), 0);
    }
    void TearDown() override {
        if (frame) {
            // Jobs run on their own threads, so they are waited for before the window closes. The
            // close and the pump let the frame delete itself, which it does when its window
            // closes.
            waitForJobs();
            frame->Close(1);
            system.PumpUntilIdle();
        }
        // The page registration, the store and the global text table are cleared only after the
        // frame is gone. The next test then registers afresh, and the page never outlives the
        // store it was built over.
        UnregisterPage("KeyboardPage");
        store.reset();
        ui::TextTable::Global().Clear();
        // gtest evaluates the streamed message only when the check fails, so front() is read only
        // when there is at least one failure.
        EXPECT_TRUE(system.Failures().empty()) << system.Failures().front();
        SimulatorTest::TearDown();
    }

    // Builds the main window with only the keyboard page and waits for the read-all.
    CDialogKeySetting& openPage(bool layoutIntact = true) {
        // The store gets the fake clock, the program folder that holds the default-data file, and
        // macro storage under the state folder.
        K30StoreServices services;
        services.clock = &clock;
        services.programFolder = platform::programFolderPath();
        services.macroStorage = {m_macroRoot, std::filesystem::path(stateFolder()) / "no-program-folder"};
        store = std::make_unique<K30Store>(manager(), services);
        RegisterPage(
            "KeyboardPage", Family::K30,
            [this](MainFrame& owner) {
                // The factory keeps the page it builds in `page`, which openPage checks and
                // returns.
                page = new CDialogKeySetting(*store, owner, pageServices());
                return CreatedPage{page, page};
            },
            [this](MainFrame&) { return makeKeyboardDeviceSide(*store); });
        frame = new MainFrame;
        EXPECT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        frame->GetPaintManager().AddNotifier(&sentLog);
        // This first wait covers the read-all that the window starts when it is created.
        EXPECT_TRUE(waitForJobs());
        EXPECT_NE(page, nullptr);
        // A damaged layout is expected to leave a build error, so the check is skipped in that
        // case.
        if (layoutIntact) {
            EXPECT_EQ(page->buildError(), "");
        }
        // Logs from the opening read are cleared, so each test sees only the writes and device
        // calls that its own clicks cause.
        sentLog.sent.clear();
        sim().clearLog();
        return *page;
    }

    KeyboardPageServices pageServices() {
        KeyboardPageServices s;
        // The key dialog is scripted. It logs "key" or "fn" with the key's text, and cancels when
        // newCode is empty. Otherwise it sets the code, makes the record a plain key and sets its
        // text to "changed", which the tooltip then shows.
        s.editKey = [this](KeyboardKeyRecord& record, bool fnLayer) {
            dialogs.push_back((fnLayer ? "fn " : "key ") + record.displayText);
            if (!newCode)
                return false;
            record.code = *newCode;
            record.kind = KeyboardKeyRecord::kKey;
            record.displayText = "changed";
            return true;
        };
        s.openMacroManager = [this] { dialogs.push_back("macro manager"); };
        // Logs "save" or "open" and answers with imageFile; its default empty path means the user
        // chose no file.
        s.askImageFile = [this](bool save) {
            dialogs.push_back(save ? "save" : "open");
            return imageFile;
        };
        // Messages the page shows are collected in order, to be compared with text-table entries.
        s.showMessage = [this](const std::string& text) { messages.push_back(text); };
        return s;
    }

    bool waitForJobs() {
        // Makes up to 500 rounds 5 ms apart, about 2.5 s, pumping the window's messages each
        // round. Once the job ends, one more pump handles what the job posted on finishing.
        // Returns false if a job is still running after the last round.
        for (int i = 0; i < 500; ++i) {
            system.PumpUntilIdle();
            if (!frame->isJobRunning()) {
                system.PumpUntilIdle();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    ui::headless::HeadlessWindow& host() {
        return *static_cast<ui::headless::HeadlessWindow*>(frame->GetHost());
    }
    template <typename T = ui::CControlUI>
    T* find(const std::string& name) {
        return dynamic_cast<T*>(host().Find(name));
    }
    // The key button's normal image file tells which look the page gave the key.
    std::string keyImage(int j) { return find<ui::CButtonUI>(K30Store::keyName(j))->GetNormalImage().file; }
    bool bodyEnabled() { return find("device_keyboard_page")->IsEnabled(); }
    std::vector<std::string> sent() {
        system.PumpUntilIdle();
        // Pumps first so that queued notifications reach the log, then returns the log and empties
        // it.
        return std::exchange(sentLog.sent, {});
    }
    const testing_support::SimControl& sim() const { return control(Family::K30); }

    // What the keyboard holds, straight from the simulator.
    ProfileImage deviceProfile(int profile) {
        ProfileImage image{};
        // Opens the keyboard again and reads the 216-byte profile straight from the simulator,
        // bypassing the page and the store.
        EXPECT_EQ(open(Family::K30), 0);
        EXPECT_TRUE(manager().readK30Profile(profile, image));
        return image;
    }
    // Puts one key code and a lighting record on the keyboard for `profile`.
    void deviceHolds(int profile, int key, uint8_t code, const Lighting& lighting) {
        ASSERT_EQ(open(Family::K30), 0);
        // Reads the profile, changes one byte and writes it back, so the rest of the profile keeps
        // its factory codes.
        ProfileImage image = deviceProfile(profile);
        image[static_cast<size_t>(key)] = code;
        ASSERT_TRUE(manager().writeK30Profile(profile, image));
        ASSERT_TRUE(manager().writeK30Lighting(profile, lighting));
    }
    void sendDeviceChange(uintptr_t event) {
        // Sends an interface-device broadcast header with the device-change message. The page
        // reacts by starting a job, which is waited for.
        platform::DeviceBroadcastHeader header{sizeof(header), platform::kDeviceTypeInterface, 0};
        frame->SendMessage(ui::kMsgDeviceChange, event, reinterpret_cast<intptr_t>(&header));
        ASSERT_TRUE(waitForJobs());
    }

    ui::headless::HeadlessWindowSystem system;
    platform::FakeClock clock;
    std::unique_ptr<K30Store> store;
    SentLog sentLog;
    MainFrame* frame = nullptr;  // deletes itself when its window closes
    CDialogKeySetting* page = nullptr;
    std::filesystem::path m_macroRoot;

    // Dialog answers: nothing set means the user cancels.
    std::optional<uint8_t> newCode;
    std::filesystem::path imageFile;
    std::vector<std::string> dialogs;
    std::vector<std::string> messages;
};

// With factory data, profile 0 is selected, key A shows the normal image with the tooltip A, and
// the space bar shows its own normal image.
TEST_F(KeyboardPageTest, TheReadShowsTheKeyboardWithOneButtonPerKeyAndItsDefaults) {
    openPage();
    EXPECT_EQ(store->keyCount, sim::kK30KeyCount) << "one button per key of the keyboard";
    EXPECT_TRUE(bodyEnabled());
    EXPECT_TRUE(find<ui::COptionUI>("profile0")->IsSelected());
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_normal.png");
    EXPECT_EQ(keyImage(kSpaceBar), "Image\\key_normal_Spacebar.png");
    EXPECT_EQ(find(K30Store::keyName(kKeyA))->GetToolTip(), "A") << "the tooltip says what the key does";
}

TEST_F(KeyboardPageTest, ChoosingProfile2ShowsItsKeysAndLightingWithoutTouchingTheKeyboard) {
    // Key A in profile 1 gets code B, and profile 1 gets lighting type 5, speed 7, brightness 9
    // and sync 1; profile 0 stays at its factory data.
    deviceHolds(1, kKeyA, kCodeB, {5, 7, 9, 1});
    openPage();
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_normal.png") << "profile 1 is unchanged";
    ASSERT_TRUE(host().Click("profile1"));
    system.PumpUntilIdle();
    EXPECT_EQ(store->currentProfile, 1);
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_change.png");
    // The four lighting bytes map, in order, to the type combo, the speed slider, the brightness
    // slider and the sync option.
    EXPECT_EQ(find<ui::CComboUI>("led_type_combo")->GetCurSel(), 5);
    EXPECT_EQ(find<ui::CSliderUI>("led_Speed")->GetValue(), 7);
    EXPECT_EQ(find<ui::CSliderUI>("led_light")->GetValue(), 9);
    EXPECT_EQ(find("led_light_display")->GetText(), "9");
    EXPECT_EQ(find("led_Speed_dispaly")->GetText(), "7");
    EXPECT_TRUE(find<ui::COptionUI>("led_sync")->IsSelected()) << "sync byte 1 shows ticked";
    EXPECT_EQ(sim().log(), "") << "switching profiles reads nothing from the keyboard";
    EXPECT_EQ(sent(), std::vector<std::string>{}) << "and writes nothing";

    ASSERT_TRUE(host().Click("profile0"));
    EXPECT_EQ(store->currentProfile, 0);
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_normal.png");
    EXPECT_FALSE(find<ui::COptionUI>("led_sync")->IsSelected()) << "profile 1's sync byte is 0";
}

TEST_F(KeyboardPageTest, LightingControlsStoreInTheCurrentProfile) {
    openPage();
    ASSERT_TRUE(host().Click("profile1"));
    // Picks item 6 of the type combo and ticks sync on profile 1. Both land in store->lighting[1]
    // at once, without the write button.
    ASSERT_TRUE(host().PickComboItem("led_type_combo", 6));
    ASSERT_TRUE(host().Click("led_sync"));
    system.PumpUntilIdle();
    EXPECT_EQ(store->lighting[1][0], 6);
    EXPECT_EQ(store->lighting[1][3], 1) << "ticked stores sync byte 1";
    ASSERT_TRUE(host().Click("led_sync"));
    EXPECT_EQ(store->lighting[1][3], 0);
    EXPECT_EQ(store->lighting[0], (Lighting{1, 2, 3, 0})) << "profile 0 keeps its lighting";
}

TEST_F(KeyboardPageTest, TheBrightnessLabelFollowsTheDragAndTheStoreChangesAtRelease) {
    openPage();
    auto* slider = find<ui::CSliderUI>("led_light");
    const ui::Rect box = slider->GetPos();
    const uint8_t before = store->lighting[0][2];
    ui::CPaintManagerUI& pm = host().Manager();
    ui::Point thumb = slider->GetThumbRect().Center();
    pm.OnMouseMove(thumb);
    // Presses on the thumb and drags it to near the slider's right edge without releasing.
    pm.OnButtonDown(thumb);
    pm.OnMouseMove({box.right - 2, thumb.y});
    system.PumpUntilIdle();
    ASSERT_NE(slider->GetValue(), before) << "the drag moved the thumb";
    EXPECT_EQ(find("led_light_display")->GetText(), std::to_string(slider->GetValue()));
    EXPECT_EQ(store->lighting[0][2], before) << "nothing is stored while the thumb moves";
    // A second move, to the middle, must update the label again before the release.
    pm.OnMouseMove({box.left + box.Width() / 2, thumb.y});
    system.PumpUntilIdle();
    EXPECT_EQ(find("led_light_display")->GetText(), std::to_string(slider->GetValue()));
    pm.OnButtonUp({box.left + box.Width() / 2, thumb.y});
    system.PumpUntilIdle();
    EXPECT_EQ(store->lighting[0][2], slider->GetValue()) << "the release stores the value";
    EXPECT_EQ(find("led_light_display")->GetText(), std::to_string(slider->GetValue()));
}

TEST_F(KeyboardPageTest, AKeyGivenTheSpaceBarCodeTakesTheChangedSpaceBarLookAndIsWritten) {
    openPage();
    newCode = 0x2C;
    // Giving key A the space bar's code 0x2C makes it take the changed space bar image, so the
    // look follows the code. The real space bar keeps its code and its normal look.
    ASSERT_TRUE(host().Click(K30Store::keyName(kKeyA)));
    EXPECT_EQ(dialogs, std::vector<std::string>{"key A"});
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_change_Spacebar.png");
    EXPECT_EQ(keyImage(kSpaceBar), "Image\\key_normal_Spacebar.png");
    EXPECT_EQ(find(K30Store::keyName(kKeyA))->GetToolTip(), "changed");
    EXPECT_EQ(sent(), std::vector<std::string>{}) << "a key change waits for the write button";

    ASSERT_TRUE(host().Click("write_data_K30"));
    // The write button sends WRITE_K30DATA with wParam 0, and the job it starts writes profile 0
    // to the keyboard.
    EXPECT_EQ(sent(), std::vector<std::string>{"WRITE_K30DATA 0"});
    ASSERT_TRUE(waitForJobs());
    EXPECT_TRUE(bodyEnabled());
    EXPECT_EQ(deviceProfile(0)[kKeyA], 0x2C) << "the keyboard holds the new code";
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_change_Spacebar.png")
        << "and the page still shows it after the job";

    // A cancelled dialog changes nothing.
    newCode.reset();
    // With newCode empty the dialog cancels, and the space bar stays as it was.
    ASSERT_TRUE(host().Click(K30Store::keyName(kSpaceBar)));
    EXPECT_EQ(keyImage(kSpaceBar), "Image\\key_normal_Spacebar.png");
}

TEST_F(KeyboardPageTest, FnKeysAndMacroManagerOpenTheirWindows) {
    openPage();
    ASSERT_TRUE(host().Click("profile1"));
    newCode = 0xA5;
    // FN_Setting opens the key dialog on the fn layer for the first FN entry, shown as "Scan Next
    // Track". The new code lands only in profile 1's map, and profile 0 keeps 0xA0.
    ASSERT_TRUE(host().Click("FN_Setting"));
    ASSERT_TRUE(host().Click("macro_manager"));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"fn Scan Next Track", "macro manager"}));
    EXPECT_EQ(store->fnMaps[1].at("FN_1").code, 0xA5u) << "the FN list edits the current profile";
    EXPECT_EQ(store->fnMaps[0].at("FN_1").code, 0xA0u);
}

TEST_F(KeyboardPageTest, UnpluggingDisablesTheBodyAndKeepsTheKeyImages) {
    openPage();
    newCode = kCodeB;
    ASSERT_TRUE(host().Click(K30Store::keyName(kKeyA)));
    // Key A is edited but not written; then the keyboard is removed and the removal broadcast is
    // sent.
    sim().setPresent(false);
    sendDeviceChange(platform::kDeviceRemoveComplete);
    EXPECT_FALSE(store->connected);
    EXPECT_FALSE(bodyEnabled());
    EXPECT_FALSE(find(K30Store::keyName(kKeyA))->IsEnabled()) << "the keys are drawn disabled too";
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_change.png") << "the grid keeps its last images";
    EXPECT_EQ(keyImage(kKeyA + 1), "Image\\key_normal.png");
    ASSERT_TRUE(host().Click("write_data_K30"));
    EXPECT_EQ(sent(), std::vector<std::string>{}) << "a disabled page takes no clicks";

    // Plugged back in, the user is asked about the edit the keyboard never took; let go, the
    // keyboard is read again and the page comes back.
    std::string asked;
    // On reconnect the page asks about the unwritten edit in a MessageBox; the script reads its
    // text and clicks discard.
    system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
        asked = w.Find("label_display")->GetText();
        w.Click("btn_discard");
    });
    sim().setPresent(true);
    sendDeviceChange(platform::kDeviceArrival);
    EXPECT_NE(asked.find("K30"), std::string::npos) << asked;
    EXPECT_TRUE(store->connected);
    EXPECT_TRUE(bodyEnabled());
    EXPECT_TRUE(find(K30Store::keyName(kKeyA))->IsEnabled());
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_normal.png") << "the keyboard never received the change";
}

TEST_F(KeyboardPageTest, ExportImportAndResetMoveTheWholeImageBehindTheBusyAnimation) {
    openPage();
    auto* busy = find<ui::CGifAnimUI>("loading_gif");
    imageFile = std::filesystem::path(stateFolder()) / "keyboard.bin";
    // Export sends WRITE_K30DATA 3 and shows the busy animation until its job ends; the file it
    // writes holds the 2048-byte image.
    ASSERT_TRUE(host().Click("save_data_K30"));
    EXPECT_TRUE(busy->IsVisible() && busy->IsPlaying()) << "the animation runs while the job does";
    EXPECT_EQ(sent(), std::vector<std::string>{"WRITE_K30DATA 3"});
    ASSERT_TRUE(waitForJobs());
    EXPECT_FALSE(busy->IsVisible() || busy->IsPlaying());
    EXPECT_EQ(std::filesystem::file_size(imageFile), 2048u);

    // Change a key on the keyboard, then bring the saved image back.
    newCode = kCodeB;
    ASSERT_TRUE(host().Click(K30Store::keyName(kKeyA)));
    ASSERT_TRUE(host().Click("write_data_K30"));
    ASSERT_TRUE(waitForJobs());
    ASSERT_EQ(deviceProfile(0)[kKeyA], kCodeB);
    // Import sends two requests, 0 then 1, and puts the saved image back on the keyboard, so key A
    // returns to 0x04.
    ASSERT_TRUE(host().Click("import_data_K30"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"WRITE_K30DATA 0", "WRITE_K30DATA 1"}));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(deviceProfile(0)[kKeyA], 0x04) << "the import restored the key on the keyboard";
    EXPECT_EQ(keyImage(kKeyA), "Image\\key_normal.png") << "and on the page";
    EXPECT_EQ(messages, std::vector<std::string>{});

    // And once more with the default data.
    ASSERT_TRUE(host().Click(K30Store::keyName(kKeyA)));
    ASSERT_TRUE(host().Click("profile1"));
    ASSERT_TRUE(host().Click(K30Store::keyName(kSpaceBar)));
    ASSERT_TRUE(host().Click("write_data_K30"));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(host().Click("reset_data_K30"));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(deviceProfile(0)[kKeyA], 0x04);
    EXPECT_EQ(deviceProfile(1)[kSpaceBar], 0x2C);
    EXPECT_EQ(keyImage(kSpaceBar), "Image\\key_normal_Spacebar.png");
    // Every dialog, in order: the export's save, key A, the import's open, then the two key edits.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"save", "key A", "open", "key A", "key Space bar"}));
}

TEST_F(KeyboardPageTest, TransfersThatCannotRunSayWhyAndCancelledDialogsDoNothing) {
    openPage();
    // imageFile is still empty, so no file is chosen and nothing is sent.
    ASSERT_TRUE(host().Click("import_data_K30"));  // no file chosen
    EXPECT_EQ(sent(), std::vector<std::string>{});

    imageFile = std::filesystem::path(stateFolder()) / "short.bin";
    // A file holding a few text bytes is not an image. With the keyboard then unplugged, the
    // export and the reset fail too.
    std::ofstream(imageFile, std::ios::binary) << "not an image";
    ASSERT_TRUE(host().Click("import_data_K30"));
    ASSERT_TRUE(waitForJobs());
    sim().setPresent(false);
    imageFile = std::filesystem::path(stateFolder()) / "out.bin";
    ASSERT_TRUE(host().Click("save_data_K30"));
    ASSERT_TRUE(waitForJobs());
    ASSERT_TRUE(host().Click("reset_data_K30"));
    ASSERT_TRUE(waitForJobs());
    sim().setPresent(true);
    // One message per failure, in order: the bad import file, then the export and the reset
    // without a keyboard, which share one message.
    EXPECT_EQ(messages, (std::vector<std::string>{ui::Text("*800"), ui::Text("*081"), ui::Text("*081")}));
    EXPECT_FALSE(std::filesystem::exists(imageFile)) << "a failed export writes no file";
    EXPECT_FALSE(find<ui::CGifAnimUI>("loading_gif")->IsVisible());
}

TEST_F(KeyboardPageTest, AWriteTheKeyboardRefusesSaysSoAndAWriteItTakesSaysNothing) {
    openPage();
    // Once set, failExport makes the simulator's profile write fail. The page reports the failure
    // and stays enabled, and an empty name lifts the failure again.
    sim().failExport("Device_WriteProFileData");
    ASSERT_TRUE(host().Click("write_data_K30"));
    ASSERT_TRUE(waitForJobs());
    sim().failExport("");
    EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*083")});
    EXPECT_TRUE(bodyEnabled()) << "the page stays usable for another try";

    messages.clear();
    ASSERT_TRUE(host().Click("write_data_K30"));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(messages, std::vector<std::string>{});
    // When the keyboard is unplugged, the same write reports the missing keyboard rather than a
    // refused write.
    sim().setPresent(false);
    ASSERT_TRUE(host().Click("write_data_K30"));
    ASSERT_TRUE(waitForJobs());
    sim().setPresent(true);
    EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*081")});
}

// A damaged page layout: the window still opens, and the page says why it is empty and which
// file is at fault instead of showing an empty area.
TEST_F(KeyboardPageTest, ADamagedLayoutFileShowsANoticeInPlaceOfThePage) {
    // The layout is damaged only in a copy of the skin.
    const testing_support::SkinCopy skinCopy(TALVORAN_SKIN_DIR);
    const std::filesystem::path layout = skinCopy.layout("KeyboardPage.xml");
    const std::vector<uint8_t> good = testing_support::readBytes(layout);
    std::string renamed(good.begin(), good.end());
    // The quoted name is 10 characters long, so exactly the control's name is replaced and no
    // control named led_sync remains in the layout.
    renamed.replace(renamed.find("\"led_sync\""), 10, "\"led_sinc\"");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"cut in half", {good.begin(), good.begin() + good.size() / 2}},
                          Case{"not XML", {0x00, 0x01, 'P', 'K', 0x03, 0x04}},
                          Case{"a control renamed", {renamed.begin(), renamed.end()}}}) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the copied layout, then opens a fresh window over it.
        testing_support::writeBytes(layout, c.bytes);
        CDialogKeySetting& p = openPage(false);
        EXPECT_NE(p.buildError(), "");
        ui::CControlUI* notice = find("layout_error_K30");
        ASSERT_NE(notice, nullptr) << "no notice in place of the page";
        EXPECT_TRUE(notice->IsVisible());
        // The notice starts with the text-table message followed by a new line, and it names the
        // layout file.
        EXPECT_TRUE(notice->GetText().starts_with(ui::Text("*680") + "\n")) << notice->GetText();
        EXPECT_NE(notice->GetText().find("KeyboardPage.xml"), std::string::npos) << notice->GetText();
        EXPECT_TRUE(host().Click("language_2")) << "the window goes on working";
        // Each case closes its own window and unregisters the page. frame is set to null so that
        // TearDown does not close the window again.
        frame->Close(1);
        system.PumpUntilIdle();
        frame = nullptr;
        UnregisterPage("KeyboardPage");
    }
}

}  // namespace
