// Fault sweeps over the K30 store's device work against the keyboard simulator: the read-all,
// the write-all, import, reset and export. Each device call of an operation is made to fail in
// turn, the keyboard is unplugged before an operation and while each of its calls waits, and
// malformed images are offered to the import. The store must report the failure (never a
// success), return (never hang), leave a chosen file either untouched or whole, and read the
// keyboard again once it is back. The counts are printed at the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#include "macros/MacroRecord.h"
#include "platform/Paths.h"
#include "platform/fake/FakeClock.h"
#include "sessions/k30/K30Store.h"
#include "sim/Presets.h"
#include "tests/support/FaultSweepCounts.h"
#include "tests/support/MouseModelFixture.h"
#include "tests/support/TempFolder.h"

using contract::K30Export;
using testing_support::lines;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

namespace {

testing_support::FaultSweepCounts g_counts{"K30 keyboard store"};
// What the keyboard's own sweep adds: write-alls it kept part of (a fault), and the refusals
// the store cannot see (counted, not faults).
struct K30Counts {
    int mixedWrites = 0;
    int macroReadsPassed = 0;
    int lightingUnconfirmed = 0;
    int macrosLost = 0;  // a failed read-all and the write-all after it took a macro off the keyboard
    ~K30Counts() {
        std::printf(
            "fault sweep (K30 keyboard store): %d failed writes the keyboard kept part of; %d macros "
            "lost "
            "by a write-all after a failed read-all; %d refused macro reads the read-all went past, %d "
            "refused lighting writes the keyboard does not confirm\n",
            mixedWrites, macrosLost, macroReadsPassed, lightingUnconfirmed);
    }
};
K30Counts g_k30;

constexpr auto kHangLimit = std::chrono::seconds(20);
const std::vector<uint8_t> kOldFile(K30Store::kImageSize, 0xA5);  // what a chosen file held before

enum class FileUse { None, Reads, Writes };

struct Operation {
    const char* name;
    FileUse file;
    std::function<bool(K30Store&, const std::filesystem::path&)> run;  // true: success reported
};

const std::vector<Operation>& operations() {
    static const std::vector<Operation> all{
        {"read-all", FileUse::None, [](K30Store& s, const auto&) { return s.ReadAll(); }},
        {"write-all", FileUse::None,
         [](K30Store& s, const auto&) {
             // Something to write: a key and the lighting of profile 0 changed.
             s.keyMaps[0].at(K30Store::keyName(5)).code = 0x1E;
             s.lighting[0][2] ^= 0x01;
             return s.RunJob() == K30FileResult::Done;
         }},
        {"import", FileUse::Reads,
         [](K30Store& s, const auto& file) { return s.importImage(file) == K30FileResult::Done; }},
        {"reset", FileUse::None,
         [](K30Store& s, const auto&) { return s.resetToDefaults() == K30FileResult::Done; }},
        {"export", FileUse::Writes,
         [](K30Store& s, const auto& file) { return s.exportImage(file) == K30FileResult::Done; }},
    };
    return all;
}

class K30FaultSweepTest : public testing_support::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        std::filesystem::create_directories(m_folder / "macros");
        ASSERT_EQ(open(Family::K30), 0);
        // The keyboard holds more than its factory data: a macro key and a combination key in
        // profile 0, so the read-all also reads a macro slot and a combination entry.
        makeStore();
        ASSERT_TRUE(store().ReadAll());
        KeyboardKeyRecord& macroKey = store().keyMaps[0].at(K30Store::keyName(3));
        const std::optional<int> slot = store().findOrAddMacro({"typed", {0x81, 0x0B, 0x01, 0x0B, 0x06}, -1});
        ASSERT_TRUE(slot);
        macroKey.kind = KeyboardKeyRecord::kMacro;
        macroKey.macro = store().macroSlots[static_cast<size_t>(*slot)].get();
        macroKey.displayText = "typed";
        store().enterCombination(store().keyMaps[0].at(K30Store::keyName(4)), "C+D", 0x0607);
        ASSERT_EQ(store().RunJob(), K30FileResult::Done);
        m_goodImage = deviceImage();
        ASSERT_EQ(m_goodImage.size(), K30Store::kImageSize);
        // The file an import reads differs from the keyboard in its lighting, so it is a change.
        m_importFile = m_goodImage;
        m_importFile[16 + 2] ^= 0x01;
    }
    void TearDown() override {
        m_store.reset();
        SimulatorTest::TearDown();
    }

    void makeStore() {
        K30StoreServices services;
        services.clock = &m_clock;
        services.programFolder = platform::programFolderPath();
        services.macroStorage = {m_folder / "macros", m_folder / "no-program-folder"};
        m_store = std::make_unique<K30Store>(manager(), services);
        m_store->keyCount = sim::kK30KeyCount;
        ASSERT_TRUE(m_store->loadDefaults());
    }
    K30Store& store() { return *m_store; }
    const testing_support::SimControl& sim() const { return control(Family::K30); }
    std::vector<std::string> calls() const { return lines(sim().log()); }

    std::vector<uint8_t> deviceImage() {
        EXPECT_TRUE(reopen(Family::K30));
        std::vector<uint8_t> image(K30Store::kImageSize, 0);
        EXPECT_EQ(manager().k30<K30Export::Device_ReadEEPromData>(image.data()), 0);
        return image;
    }

    // Runs `op` on a thread of its own, as the job thread does; a hang ends the run.
    bool runs(const Operation& op) {
        auto future = std::async(std::launch::async, [&] { return op.run(store(), m_file); });
        if (future.wait_for(kHangLimit) != std::future_status::ready) {
            ++g_counts.hangs;
            ADD_FAILURE() << op.name << " did not return";
            std::abort();  // a thread still inside the store cannot be left behind
        }
        return future.get();
    }

    // Brings the keyboard back from any fault with the configuration the sweep started from
    // and reads it with a fresh store, as the page does after a replug.
    void replugAndRead(const std::string& where) {
        sim().failCall(0);
        sim().unplugAtCall(0);
        sim().setPresent(false);
        sim().setPresent(true);
        ASSERT_TRUE(reopen(Family::K30)) << where;
        std::vector<uint8_t> image = m_goodImage;
        ASSERT_EQ(manager().k30<K30Export::Device_WriteEEpromData>(image.data()), 0) << where;
        ASSERT_EQ(manager().k30<K30Export::Device_ReloadDevice>(), 0) << where;
        makeStore();
        static const Operation readAll = operations()[0];
        const bool ok = runs(readAll);
        if (!ok)
            ++g_counts.readAfterReplugFailed;
        EXPECT_TRUE(ok) << where << ": the read-all after replugging failed";
    }

    void prepareFile(const Operation& op) {
        if (op.file == FileUse::Writes)
            writeBytes(m_file, kOldFile);
        else if (op.file == FileUse::Reads)
            writeBytes(m_file, m_importFile);
    }

    // A chosen file is either as it was or the keyboard's whole image, never anything between.
    void checkFileWhole(const Operation& op, const std::string& where) {
        if (op.file != FileUse::Writes)
            return;
        const std::vector<uint8_t> now = readBytes(m_file);
        const bool whole = now == kOldFile || now == m_goodImage;
        if (!whole)
            ++g_counts.halfWritten;
        EXPECT_TRUE(whole) << where << ": the chosen file holds " << now.size()
                           << " bytes of neither version";
    }

    // The calls an operation makes when nothing fails.
    std::vector<std::string> baselineCalls(const Operation& op) {
        replugAndRead(std::string("before ") + op.name);
        prepareFile(op);
        sim().clearLog();
        EXPECT_TRUE(runs(op)) << op.name << " fails with nothing wrong";
        return calls();
    }

    // Two calls whose refusal the store may not see: the keyboard answers an empty macro slot
    // as it answers a refused read (the read-all now reports a slot a key plays that did not
    // read), and it does not confirm lighting writes (their result means nothing). Those runs
    // are counted, not failed.
    void expectFailureReported(bool ok, const std::string& call, const std::string& where) {
        if (ok && call == "Device_GetMacroData") {
            ++g_k30.macroReadsPassed;
            return;
        }
        if (ok && call == "Device_WriteLedData") {
            ++g_k30.lightingUnconfirmed;
            return;
        }
        if (ok)
            ++g_counts.successClaimed;
        EXPECT_FALSE(ok) << where << ": reported as success";
    }

    // The read-all under a fault is the program's first: a store that knows only the defaults.
    void startAsTheProgramDoes(const Operation& op) {
        if (std::string(op.name) == "read-all")
            makeStore();
    }

    // After a read-all that met a fault: the keyboard back and whole again, the same store's
    // write-all (as the user's next change sends it) must leave the macro key with its macro.
    void expectMacroKeptByTheNextWriteAll(const std::string& where) {
        sim().failCall(0);
        sim().unplugAtCall(0);
        sim().setPresent(false);
        sim().setPresent(true);
        static const Operation writeAll{
            "write-all after a failed read-all", FileUse::None,
            [](K30Store& s, const auto&) { return s.RunJob() == K30FileResult::Done; }};
        runs(writeAll);
        makeStore();
        store().ReadAll();
        const KeyboardKeyRecord& key = store().keyMaps[0].at(K30Store::keyName(3));
        const bool kept = key.kind == KeyboardKeyRecord::kMacro && key.macro && key.macro->name == "typed";
        if (!kept)
            ++g_k30.macrosLost;
        EXPECT_TRUE(kept) << where << ": the write-all took the macro off the keyboard";
    }

    platform::FakeClock m_clock;
    TempFolder m_folder;
    std::filesystem::path m_file = m_folder / "chosen.bin";
    std::unique_ptr<K30Store> m_store;
    std::vector<uint8_t> m_goodImage;
    std::vector<uint8_t> m_importFile;
};

TEST_F(K30FaultSweepTest, EveryFailingCallOfEveryOperationIsReportedAndLeavesFilesWhole) {
    for (const Operation& op : operations()) {
        const std::vector<std::string> expected = baselineCalls(op);
        ASSERT_GT(expected.size(), 1u) << op.name;
        for (size_t n = 1; n <= expected.size(); ++n) {
            const std::string where = std::string(op.name) + ", call " + std::to_string(n) + " of " +
                                      std::to_string(expected.size()) + " (" + expected[n - 1] + ")";
            replugAndRead(where);
            prepareFile(op);
            startAsTheProgramDoes(op);
            sim().clearLog();
            sim().failCall(static_cast<int>(n));
            const bool ok = runs(op);
            ++g_counts.callsFailed;
            // The run made the same calls up to the failing one, so the fault hit the call meant.
            const std::vector<std::string> made = calls();
            ASSERT_GE(made.size(), n) << where;
            ASSERT_EQ(made[n - 1], expected[n - 1]) << where;
            expectFailureReported(ok, expected[n - 1], where);
            checkFileWhole(op, where);
            if (std::string(op.name) == "read-all")
                expectMacroKeptByTheNextWriteAll(where);
            const auto reload = std::find(expected.begin(), expected.end(), "Device_ReloadDevice");
            const bool beforeTheReload =
                reload != expected.end() && n <= size_t(reload - expected.begin()) + 1;
            if (!ok && beforeTheReload) {
                // Nothing of the refused write is left staged: a profile switch's reload
                // afterwards makes the keyboard play what it had, not part of the write.
                sim().failCall(0);
                EXPECT_TRUE(store().switchProfile(store().currentProfile)) << where;
                if (deviceImage() != m_goodImage)
                    ++g_k30.mixedWrites;
                EXPECT_EQ(deviceImage(), m_goodImage) << where << ": the keyboard kept part of the write";
            }
        }
    }
    replugAndRead("after the sweep");
}

TEST_F(K30FaultSweepTest, UnpluggedAtEachCallEveryOperationFailsAndTheReplugReads) {
    for (const Operation& op : operations()) {
        const std::vector<std::string> expected = baselineCalls(op);
        // Unplugged as call n goes out; at call 1, before the operation.
        for (size_t n = 1; n <= expected.size(); ++n) {
            const std::string where = std::string(op.name) + " unplugged at call " + std::to_string(n) +
                                      " (" + expected[n - 1] + ")";
            replugAndRead(where);
            prepareFile(op);
            startAsTheProgramDoes(op);
            sim().clearLog();
            sim().unplugAtCall(static_cast<int>(n));
            const bool ok = runs(op);
            expectFailureReported(ok, expected[n - 1], where);
            ++g_counts.unplugPoints;
            checkFileWhole(op, where);
            if (std::string(op.name) == "read-all")
                expectMacroKeptByTheNextWriteAll(where);
        }
    }
    replugAndRead("after the sweep");
}

// A macro slot the keyboard keeps refusing to read: the read-all says it is incomplete, and
// the write-all writes nothing rather than empty the slot the macro key plays.
TEST_F(K30FaultSweepTest, AMacroSlotThatStaysUnreadableStopsTheWriteAllBeforeAnyWrite) {
    makeStore();
    sim().failExport("Device_GetMacroData");
    EXPECT_FALSE(store().ReadAll()) << "a macro slot it could not read was reported as read";
    store().keyMaps[0].at(K30Store::keyName(5)).code = 0x1E;  // the user's next change
    sim().clearLog();
    EXPECT_EQ(store().RunJob(), K30FileResult::TransferFailed) << "the user is not told";
    for (const std::string& call : calls())
        EXPECT_FALSE(call.starts_with("Device_Write")) << call << " went out";
    sim().failExport("");
    EXPECT_EQ(deviceImage(), m_goodImage);
    // Readable again: the next write-all takes the macro back into its table and writes.
    EXPECT_EQ(store().RunJob(), K30FileResult::Done);
    expectMacroKeptByTheNextWriteAll("after the slot reads again");
}

TEST_F(K30FaultSweepTest, MalformedImagesAreRefusedWithTheKeyboardUntouched) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> otherFamily = m_importFile;
    otherFamily[3] = 6;  // a mouse's image of the same size
    std::vector<uint8_t> noHeader = m_importFile;
    noHeader[0] = noHeader[1] = noHeader[2] = 0;
    const size_t size = K30Store::kImageSize;
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<uint8_t>(m_importFile.begin(), m_importFile.begin() + size / 2)},
        {"one byte short", std::vector<uint8_t>(m_importFile.begin(), m_importFile.end() - 1)},
        {"oversized",
         [&] {
             std::vector<uint8_t> b = m_importFile;
             b.resize(size * 3, 0x5A);
             return b;
         }()},
        {"another family's image", otherFamily},
        {"no header", noHeader},
    };
    for (const Case& c : cases) {
        replugAndRead(c.what);
        writeBytes(m_file, c.bytes);
        const K30FileResult result = store().importImage(m_file);
        ++g_counts.malformedFiles;
        if (result == K30FileResult::Done)
            ++g_counts.successClaimed;
        EXPECT_NE(result, K30FileResult::Done) << c.what;
        if (c.bytes.size() != size) {
            EXPECT_EQ(result, K30FileResult::WrongSize) << c.what << ": the user is told why";
        }
        EXPECT_EQ(deviceImage(), m_goodImage) << c.what << ": the keyboard changed";
        EXPECT_EQ(readBytes(m_file), c.bytes) << c.what << ": the chosen file changed";
    }
}

}  // namespace
