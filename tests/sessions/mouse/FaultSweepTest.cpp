// Fault sweeps over every job of the three encoding-A mice against the real simulators: each
// device call of a job is made to fail in turn, and the device is unplugged before a job and
// as each call of the read-all and of every job goes out.
// The store must report the failure (never a success), return (never hang), leave a chosen
// configuration file either untouched or whole, and read the device again once it is back.
// Malformed configuration images are refused with the device untouched. The counts are
// printed at the end of the run.
#include <future>

#include "tests/support/FaultSweepCounts.h"
#include "tests/support/MouseModelFixture.h"
#include "tests/support/TempFolder.h"

using contract::MouseExport;
using testing_support::MouseModelTest;
using testing_support::TempFolder;

namespace {

testing_support::FaultSweepCounts g_counts{"M72, M41, M43"};

constexpr auto kHangLimit = std::chrono::seconds(20);
const std::vector<uint8_t> kOldFile(contract::kImageSize, 0xA5);  // what the chosen file held before

class FaultSweepTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {
protected:
    // Runs `work` on a thread of its own, as the job thread does; false when it hangs.
    template <class Work>
    bool finishes(Work&& work, decltype(work())& result) {
        auto future = std::async(std::launch::async, std::forward<Work>(work));
        if (future.wait_for(kHangLimit) != std::future_status::ready) {
            ++g_counts.hangs;
            ADD_FAILURE() << "the device call did not return";
            std::abort();  // a thread still inside the store cannot be left behind
        }
        result = future.get();
        return true;
    }

    // Brings the device back from any fault or restart, with the configuration it started
    // with (a job's calls depend on it: the fire-slot job rewrites the key records that name
    // the slot), and reads it with a fresh store.
    void replugAndRead(const std::string& where) {
        sim().failCall(0);
        sim().unplugAtCall(0);
        sim().setPresent(false);
        sim().setPresent(true);
        ASSERT_TRUE(reopen(m_family)) << where;
        if (!m_goodImage.empty()) {
            // The write restarts the device; one still restarting from the last job refuses it.
            std::vector<uint8_t> image = m_goodImage;
            ASSERT_TRUE(testing_support::waitFor([&] {
                return open(m_family) == 0 && manager().mouse<MouseExport::EEPROM_Write_Configuration>(
                                                  m_family, image.data(), 0) == 0;
            })) << where;
            ASSERT_TRUE(reopen(m_family)) << where;
        }
        makeModel(m_family);
        bool ok = false;
        finishes([this] { return model().ReadAll(); }, ok);
        if (!ok)
            ++g_counts.readAfterReplugFailed;
        EXPECT_TRUE(ok) << where << ": the read-all after replugging failed";
    }

    std::vector<int> jobsOfFamily() {
        std::vector<int> jobs;
        for (int job = 1; job <= 16; ++job)
            if (mouseJobOf(model().descriptor(), job) != MouseJob::None)
                jobs.push_back(job);
        return jobs;
    }

    // Prepares what a job reads besides the store: the chosen configuration file.
    void prepareFile(int job) {
        const MouseJob kind = mouseJobOf(model().descriptor(), job);
        if (kind == MouseJob::Save)
            writeFile(m_file, kOldFile);
        else if (kind == MouseJob::Import)
            writeFile(m_file, m_goodImage);
        model().configPath = m_file;
    }

    // The calls the job makes when nothing fails; empty when the job fails or does nothing from
    // here, which leaves it out of a sweep.
    std::vector<std::string> callsOfJobWhenNothingFails(int job) {
        replugAndRead("before job " + std::to_string(job));
        prepareFile(job);
        sim().clearLog();
        JobResult baseline;
        finishes([&] { return model().RunJob(job); }, baseline);
        return baseline.ok ? calls() : std::vector<std::string>{};
    }

    // A chosen file is either as it was or a whole image, never anything between.
    void checkFileWhole(int job, const std::string& where) {
        if (mouseJobOf(model().descriptor(), job) != MouseJob::Save)
            return;
        const std::vector<uint8_t> now = readFile(m_file);
        const bool whole = now == kOldFile || (now.size() == contract::kImageSize && now[0] == 'T' &&
                                               now[1] == 'V' && now[2] == 'S');
        if (!whole)
            ++g_counts.halfWritten;
        EXPECT_TRUE(whole) << where << ": the chosen file holds " << now.size()
                           << " bytes of neither version";
    }

    static void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void SetUp() override {
        MouseModelTest::SetUp();
        makeModel(GetParam());
        ASSERT_TRUE(model().ReadAll());
        m_goodImage = deviceImage();
    }

    TempFolder m_folder;
    std::filesystem::path m_file = m_folder / "chosen.bin";
    std::vector<uint8_t> m_goodImage;
};

// A failing open ends the read-all as a failure. The read-all goes on past a failing get, as
// the libraries answer each get on its own: those runs are counted (the page then shows the
// values it had for that part), and each must still return and leave a device that reads
// again once replugged.
TEST_P(FaultSweepTest, EveryFailingCallOfTheReadAllReturnsAndAFailingOpenIsReported) {
    sim().clearLog();
    ASSERT_TRUE(model().ReadAll());
    const int callCount = static_cast<int>(calls().size());
    ASSERT_GT(callCount, 1);
    for (int n = 1; n <= callCount; ++n) {
        const std::string where = "read-all, call " + std::to_string(n) + " of " + std::to_string(callCount);
        makeModel(m_family);
        sim().failCall(n);
        bool ok = true;
        finishes([this] { return model().ReadAll(); }, ok);
        ++g_counts.callsFailed;
        if (n == 1) {
            EXPECT_FALSE(ok) << where << ": a failed open was reported as success";
            EXPECT_FALSE(model().connected) << where;
        } else if (ok) {
            ++g_counts.readGoesOn;
        }
        replugAndRead(where);
    }
}

TEST_P(FaultSweepTest, EveryFailingCallOfEveryJobIsReportedAndLeavesFilesWhole) {
    for (int job : jobsOfFamily()) {
        const std::vector<std::string> expectedCalls = callsOfJobWhenNothingFails(job);
        const int callCount = static_cast<int>(expectedCalls.size());
        if (callCount == 0)
            continue;
        for (int n = 1; n <= callCount; ++n) {
            const std::string where = std::string(familyInfo(m_family).code) + " job " + std::to_string(job) +
                                      ", call " + std::to_string(n) + " of " + std::to_string(callCount);
            replugAndRead(where);
            prepareFile(job);
            sim().clearLog();
            sim().failCall(n);
            JobResult result;
            finishes([&] { return model().RunJob(job); }, result);
            ++g_counts.callsFailed;
            // The run made the same calls up to the failing one, so the fault hit the call meant.
            const std::vector<std::string> made = calls();
            ASSERT_GE(made.size(), static_cast<size_t>(n)) << where;
            EXPECT_EQ(made[static_cast<size_t>(n - 1)], expectedCalls[static_cast<size_t>(n - 1)]) << where;
            if (expectedCalls[static_cast<size_t>(n - 1)].starts_with("Device_SetResetCallBack")) {
                // The write went through; without the registration the store must not wait for a
                // report that never comes (the mouse comes back through hot-plug).
                EXPECT_FALSE(model().waitingForDevice())
                    << where << ": waits for a callback never registered";
            } else {
                if (result.ok)
                    ++g_counts.successClaimed;
                EXPECT_FALSE(result.ok) << where << ": a failed call was reported as success";
            }
            checkFileWhole(job, where);
        }
        replugAndRead("after job " + std::to_string(job));
    }
}

TEST_P(FaultSweepTest, EveryJobWithTheDeviceUnpluggedFailsAndTheReplugReads) {
    for (int job : jobsOfFamily()) {
        const std::string where =
            std::string(familyInfo(m_family).code) + " job " + std::to_string(job) + " unplugged";
        replugAndRead(where);
        prepareFile(job);
        sim().setPresent(false);
        JobResult result;
        finishes([&] { return model().RunJob(job); }, result);
        ++g_counts.unplugPoints;
        // A job that needs no device call may succeed; one that calls must not.
        if (!calls().empty()) {
            if (result.ok)
                ++g_counts.successClaimed;
            EXPECT_FALSE(result.ok) << where << ": reported as success without the device";
        }
        checkFileWhole(job, where);
        replugAndRead(where);
    }
}

// The mouse pulled out just as each call of the read-all goes out. The read goes on past
// failing gets, but must end reporting the mouse not connected (the page ends disabled, not
// showing half-read values as live), return, and read again once the mouse is plugged back.
TEST_P(FaultSweepTest, AReadAllThatLosesTheMouseAtAnyCallReportsItNotConnected) {
    sim().clearLog();
    ASSERT_TRUE(model().ReadAll());
    const std::vector<std::string> expected = calls();
    const int callCount = static_cast<int>(expected.size());
    for (int n = 1; n <= callCount; ++n) {
        const std::string where = std::string(familyInfo(m_family).code) + " read-all unplugged at call " +
                                  std::to_string(n) + " of " + std::to_string(callCount);
        makeModel(m_family);
        sim().clearLog();
        sim().unplugAtCall(n);
        bool ok = true;
        finishes([this] { return model().ReadAll(); }, ok);
        ++g_counts.unplugPoints;
        if (expected[static_cast<size_t>(n - 1)].starts_with("Device_SetCallBack")) {
            // Every read was done: a mouse pulled out now is any later removal, which the main
            // window's removal probe (a reopen) handles.
            EXPECT_NE(open(m_family), 0) << where << ": the removal probe would find the mouse still there";
        } else {
            g_counts.successClaimed += ok || model().connected;
            EXPECT_FALSE(ok) << where << ": reported as success without the mouse";
            EXPECT_FALSE(model().connected) << where << ": connected without the mouse";
        }
        sim().unplugAtCall(0);
        replugAndRead(where);
    }
}

// The mouse pulled out just as each call of a job goes out: the job fails, the chosen file
// stays whole, and the mouse reads again once back.
TEST_P(FaultSweepTest, EveryJobThatLosesTheMouseAtAnyCallFailsAndTheReplugReads) {
    for (int job : jobsOfFamily()) {
        const std::vector<std::string> expectedCalls = callsOfJobWhenNothingFails(job);
        const int callCount = static_cast<int>(expectedCalls.size());
        if (callCount == 0)
            continue;
        for (int n = 1; n <= callCount; ++n) {
            const std::string where = std::string(familyInfo(m_family).code) + " job " + std::to_string(job) +
                                      " unplugged at call " + std::to_string(n) + " of " +
                                      std::to_string(callCount);
            replugAndRead(where);
            prepareFile(job);
            sim().clearLog();
            sim().unplugAtCall(n);
            JobResult result;
            finishes([&] { return model().RunJob(job); }, result);
            ++g_counts.unplugPoints;
            const std::vector<std::string> made = calls();
            ASSERT_GE(made.size(), static_cast<size_t>(n)) << where;
            EXPECT_EQ(made[static_cast<size_t>(n - 1)], expectedCalls[static_cast<size_t>(n - 1)]) << where;
            if (!expectedCalls[static_cast<size_t>(n - 1)].starts_with("Device_SetResetCallBack")) {
                if (result.ok)
                    ++g_counts.successClaimed;
                EXPECT_FALSE(result.ok) << where << ": reported as success without the mouse";
            }
            checkFileWhole(job, where);
            sim().unplugAtCall(0);
        }
        replugAndRead("after job " + std::to_string(job));
    }
}

TEST_P(FaultSweepTest, MalformedConfigurationImagesAreRefusedWithTheDeviceUntouched) {
    int import = 0;
    for (int job : jobsOfFamily())
        if (mouseJobOf(model().descriptor(), job) == MouseJob::Import)
            import = job;
    ASSERT_NE(import, 0);
    struct Case {
        const char* what;
        size_t size;
    };
    for (const Case& c :
         {Case{"empty", 0}, Case{"truncated", contract::kImageSize / 2},
          Case{"one byte short", contract::kImageSize - 1}, Case{"oversized", contract::kImageSize * 3}}) {
        std::vector<uint8_t> bytes(m_goodImage);
        bytes.resize(c.size, 0x5A);
        writeFile(m_file, bytes);
        model().configPath = m_file;
        sim().clearLog();
        JobResult result;
        finishes([&] { return model().RunJob(import); }, result);
        ++g_counts.malformedFiles;
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, JobMessage::WrongImageSize) << c.what << ": the user is told why";
        EXPECT_EQ(deviceImage(), m_goodImage) << c.what << ": the device changed";
        EXPECT_EQ(readFile(m_file), bytes) << c.what << ": the chosen file changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Mice, FaultSweepTest, ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

}  // namespace
