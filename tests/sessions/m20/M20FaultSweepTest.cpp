// Fault sweeps over the read-all and every job kind of the M20 and M20_Driver against the real
// simulators: each device call is made to fail in turn, and separately the mouse is pulled out
// just as each call goes out. The model must return (never hang), never report a failed write
// or a missing mouse as success, leave a chosen configuration file either untouched or whole,
// and read the mouse again once it is back. Malformed configuration images are refused with
// the mouse untouched. The counts are printed at the end of the run.
//
// The three factory resets run the same calls from three files: reset 1 stands for them.
#include <future>

#include "tests/sessions/m20/M20ModelFixture.h"
#include "tests/support/FaultSweepCounts.h"

using contract::M20Export;
using testing_support::M20ModelTest;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::writeBytes;

namespace {

testing_support::FaultSweepCounts g_counts{"M20, M20_Driver"};

constexpr auto kHangLimit = std::chrono::seconds(60);
constexpr int kCommit = 0, kFactoryReset = 1, kSave = 2, kImport = 3;

enum class Fault { FailingCall, Unplug };

class M20FaultSweepTest : public M20ModelTest, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override {
        M20ModelTest::SetUp();
        makeModel(GetParam());
        ASSERT_TRUE(model().ReadAll());
        m_goodImage = deviceImage();
        m_oldFile.assign(m_goodImage.size(), 0xA5);
    }

    template <class Work>
    auto finishes(Work&& work) {
        auto future = std::async(std::launch::async, std::forward<Work>(work));
        if (future.wait_for(kHangLimit) != std::future_status::ready) {
            ++g_counts.hangs;
            ADD_FAILURE() << "the model did not return";
            std::abort();  // a thread still inside the model cannot be left behind
        }
        return future.get();
    }

    void arm(Fault fault, int n) const {
        fault == Fault::FailingCall ? sim().failCall(n) : sim().unplugAtCall(n);
    }

    // Plugs the mouse back with the configuration it started with, and reads it with a fresh
    // model, as the program does when the mouse arrives.
    void replugAndRead(const std::string& where) {
        sim().failCall(0);
        sim().unplugAtCall(0);
        sim().setPresent(false);
        sim().setPresent(true);
        ASSERT_TRUE(reopen(m_family)) << where;
        // A mouse still restarting from the last job's image write refuses the next one.
        std::vector<uint8_t> image = m_goodImage;
        ASSERT_TRUE(testing_support::waitFor([&] {
            return open(m_family) == 0 && manager().m20<M20Export::Device_Set_Device_Data>(
                                              m_family, image.data(), static_cast<int>(image.size()), 0) == 0;
        })) << where;
        ASSERT_TRUE(reopen(m_family)) << where;
        makeModel(m_family);
        const bool ok = finishes([this] { return model().ReadAll(); });
        g_counts.readAfterReplugFailed += !ok;
        EXPECT_TRUE(ok) << where << ": the read-all after replugging failed";
    }

    void prepareFile(int job) {
        if (job == kSave)
            writeBytes(m_file, m_oldFile);
        else if (job == kImport)
            writeBytes(m_file, m_goodImage);
        model().configPath = m_file;
    }

    void checkFileWhole(int job, const std::string& where) {
        if (job != kSave)
            return;
        const std::vector<uint8_t> now = readBytes(m_file);
        const bool whole =
            now == m_oldFile || (now.size() == m_goodImage.size() &&
                                 std::equal(now.begin(), now.begin() + 4, m_goodImage.begin()));
        g_counts.halfWritten += !whole;
        EXPECT_TRUE(whole) << where << ": the chosen file holds " << now.size()
                           << " bytes of neither version";
    }

    // The calls a job makes when nothing goes wrong.
    std::vector<std::string> baselineCalls(int job) {
        replugAndRead("baseline of job " + std::to_string(job));
        prepareFile(job);
        sim().clearLog();
        const M20JobResult result = finishes([&] { return model().RunJob(job); });
        EXPECT_TRUE(result.ok) << "job " << job << " fails without a fault";
        return calls();
    }

    // Index (from 1) of the job's last call whose failure must fail the job: its writes, and the
    // read of a save. Past it comes the read-back, which goes on past a failing get and retries.
    static int lastEssentialCall(const std::vector<std::string>& made) {
        int last = 0;
        for (size_t i = 0; i < made.size(); ++i) {
            const std::string& c = made[i];
            if (c.starts_with("WriteMCUDevice") || c.starts_with("Device_WriteLedCPIData") ||
                c.starts_with("Device_Set_Device_Data") || c.starts_with("Device_Get_Device_Data"))
                last = static_cast<int>(i) + 1;
        }
        return last;
    }

    // Registering the status callback is the library's own business and needs no mouse: a
    // mouse pulled out as it goes out was read whole, and its removal notice disables the page.
    static bool needsNoMouse(const std::string& call) { return call.starts_with("Device_SetCallBack"); }

    std::string where(const char* what, int n, int count) const {
        return std::string(familyInfo(m_family).code) + " " + what + ", call " + std::to_string(n) + " of " +
               std::to_string(count);
    }

    TempFolder m_temp;
    std::filesystem::path m_file = m_temp / "chosen.bin";
    std::vector<uint8_t> m_goodImage;
    std::vector<uint8_t> m_oldFile;
};

TEST_P(M20FaultSweepTest, ReadAllSurvivesAFailingCallAndReportsAMouseGoneAtAnyCall) {
    makeModel(m_family);
    sim().clearLog();
    ASSERT_TRUE(model().ReadAll());
    const std::vector<std::string> expected = calls();
    const int count = static_cast<int>(expected.size());
    ASSERT_GT(count, 10);
    for (Fault fault : {Fault::FailingCall, Fault::Unplug}) {
        for (int n = 1; n <= count; ++n) {
            const std::string at =
                where(fault == Fault::Unplug ? "read-all, unplugged" : "read-all, failing", n, count);
            replugAndRead(at);
            makeModel(m_family);
            arm(fault, n);
            sim().clearLog();
            const bool ok = finishes([this] { return model().ReadAll(); });
            const std::vector<std::string> made = calls();
            ASSERT_GE(made.size(), static_cast<size_t>(n)) << at;
            EXPECT_EQ(made[static_cast<size_t>(n - 1)], expected[static_cast<size_t>(n - 1)]) << at;
            if (fault == Fault::FailingCall) {
                ++g_counts.callsFailed;
                if (n == 1) {
                    EXPECT_FALSE(ok) << at << ": a failed open was reported as success";
                } else {
                    g_counts.readGoesOn += ok;
                }
            } else if (!needsNoMouse(expected[static_cast<size_t>(n - 1)])) {
                ++g_counts.unplugPoints;
                // A page shown enabled for a mouse that is gone would take changes into nothing.
                g_counts.successClaimed += ok || model().connected;
                EXPECT_FALSE(ok) << at << ": a read-all without the mouse was reported as success";
                EXPECT_FALSE(model().connected) << at << ": connected without the mouse";
            }
        }
    }
    replugAndRead("after the read-all sweep");
}

TEST_P(M20FaultSweepTest, EveryJobKindReportsAFailingCallOrAMissingMouseAndLeavesFilesWhole) {
    for (int job : {kCommit, kFactoryReset, kSave, kImport}) {
        const std::vector<std::string> expected = baselineCalls(job);
        const int count = static_cast<int>(expected.size());
        ASSERT_GT(count, 0) << "job " << job;
        const int essential = lastEssentialCall(expected);
        ASSERT_GT(essential, 0) << "job " << job << " writes or reads nothing";
        for (Fault fault : {Fault::FailingCall, Fault::Unplug}) {
            for (int n = 1; n <= count; ++n) {
                const std::string at = where(
                    ("job " + std::to_string(job) + (fault == Fault::Unplug ? ", unplugged" : ", failing"))
                        .c_str(),
                    n, count);
                replugAndRead(at);
                prepareFile(job);
                arm(fault, n);
                sim().clearLog();
                const M20JobResult result = finishes([&] { return model().RunJob(job); });
                const std::vector<std::string> made = calls();
                checkFileWhole(job, at);
                // Up to the writes the calls are the same every time; the read-back after an
                // image write may open once more while the mouse restarts, so a late point
                // can lie past the calls of this run: then no fault happened to count.
                if (n <= essential) {
                    ASSERT_GE(made.size(), static_cast<size_t>(n)) << at;
                    EXPECT_EQ(made[static_cast<size_t>(n - 1)], expected[static_cast<size_t>(n - 1)]) << at;
                } else if (made.size() < static_cast<size_t>(n)) {
                    continue;
                }
                (fault == Fault::Unplug ? g_counts.unplugPoints : g_counts.callsFailed) += 1;
                // Without the mouse nothing can succeed; a single failing write must fail the job.
                if ((fault == Fault::Unplug && !needsNoMouse(made[static_cast<size_t>(n - 1)])) ||
                    n <= essential) {
                    g_counts.successClaimed += result.ok;
                    EXPECT_FALSE(result.ok) << at << ": reported as success";
                }
                // A job that reads the mouse back must not leave its page enabled without it (a
                // failed commit or save is reported; the removal itself disables the page).
                if (fault == Fault::Unplug && (job == kImport || job == kFactoryReset) &&
                    !needsNoMouse(made[static_cast<size_t>(n - 1)])) {
                    EXPECT_FALSE(model().connected) << at << ": connected without the mouse";
                }
            }
        }
    }
    replugAndRead("after the job sweep");
}

TEST_P(M20FaultSweepTest, MalformedConfigurationImagesAreRefusedWithTheMouseUntouched) {
    const size_t size = m_goodImage.size();
    struct Case {
        const char* what;
        size_t size;
    };
    for (const Case& c : {Case{"empty", 0}, Case{"truncated", size / 2}, Case{"one byte short", size - 1},
                          Case{"one byte long", size + 1}, Case{"oversized", size * 3}}) {
        std::vector<uint8_t> bytes(m_goodImage);
        bytes.resize(c.size, 0x5A);
        writeBytes(m_file, bytes);
        model().configPath = m_file;
        sim().clearLog();
        const M20JobResult result = finishes([&] { return model().RunJob(kImport); });
        ++g_counts.malformedFiles;
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, M20JobMessage::WrongImageSize) << c.what << ": the user is told why";
        EXPECT_TRUE(calls().empty()) << c.what << ": the mouse was called";
        EXPECT_EQ(deviceImage(), m_goodImage) << c.what << ": the mouse changed";
        EXPECT_EQ(readBytes(m_file), bytes) << c.what << ": the chosen file changed";
    }
}

INSTANTIATE_TEST_SUITE_P(M20Series, M20FaultSweepTest, ::testing::Values(Family::M20, Family::M20_Driver),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

}  // namespace
