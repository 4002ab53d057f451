// Typed requests of the M41, M43 and M72 stores: what they change when they run, which of
// them give way to each other, and what the store holds after the mouse refuses one.
#include "sessions/mouse/MouseRequest.h"
#include "tests/support/MouseModelFixture.h"

using namespace mouse_request;
using testing_support::MouseModelTest;

namespace {

class MouseRequestTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {
protected:
    // What the mouse holds, read on the session's behalf by a read of the lighting alone.
    int deviceLightingMode() {
        BreathLighting held;
        EXPECT_TRUE(manager().readBreathLighting(GetParam(), held));
        return held.mode;
    }
};

// A mode the family shows that differs from `mode`.
int otherMode(int mode) {
    return mode == 3 ? 2 : 3;
}

TEST_P(MouseRequestTest, ALightingRequestChangesOnlyWhatItCarries) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const BreathLighting before = s.lighting;
    const int wanted = otherMode(before.mode);

    const JobResult result = runMouseRequest(s, Lighting{.mode = wanted});

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(s.lighting.mode, wanted);
    EXPECT_EQ(s.lighting.speed, before.speed);
    EXPECT_EQ(deviceLightingMode(), wanted);
}

TEST_P(MouseRequestTest, ARefusedLightingWriteLeavesTheModeTheMouseKept) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const int kept = s.lighting.mode;
    sim().failExport(suffixed("Device_Set_LED_Breath_Mode").c_str());

    const JobResult result = runMouseRequest(s, Lighting{.mode = otherMode(kept)});

    sim().failExport("");
    EXPECT_TRUE(result.ran);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(s.lighting.mode, kept) << "the store shows the refused mode";
    EXPECT_EQ(deviceLightingMode(), kept);
}

TEST_P(MouseRequestTest, WhenTheReadBackFailsTooTheStoreKeepsWhatItHeld) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const BreathLighting before = s.lighting;
    sim().failExport(suffixed("Device_Set_LED_Breath_Mode").c_str());
    // The write is two calls (speed, then the refused mode); the read-back's first call fails
    // too, so it learns nothing.
    sim().failCall(3);

    runMouseRequest(s, Lighting{.mode = otherMode(before.mode)});

    sim().failCall(0);
    sim().failExport("");
    EXPECT_EQ(s.lighting.mode, before.mode) << "the store shows the refused mode";
}

TEST_P(MouseRequestTest, ARefusedKeyModeWriteLeavesTheProfileTheMouseKept) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const int kept = s.keyMode;
    sim().failExport(suffixed("Devcie_Set_Key_Mode").c_str());

    const JobResult result = runMouseRequest(s, KeyMode{1 - kept});

    sim().failExport("");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(s.keyMode, kept);
}

INSTANTIATE_TEST_SUITE_P(Families, MouseRequestTest, ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return std::string(familyInfo(info.param).code);
                         });

TEST(MouseRequestKey, ChangesOfOneSettingShareAKeyAndDifferentSettingsDoNot) {
    EXPECT_EQ(mouseRequestKey(Lighting{.mode = 1}), mouseRequestKey(Lighting{.mode = 4}));
    EXPECT_NE(mouseRequestKey(Lighting{.mode = 1}), mouseRequestKey(Lighting{.speed = 1}));
    EXPECT_NE(mouseRequestKey(Lighting{.speed = 1}), mouseRequestKey(Lighting{.brightness = 1}));
    EXPECT_NE(mouseRequestKey(Lighting{.mode = 1}), mouseRequestKey(KeyMode{1}));
    EXPECT_EQ(mouseRequestKey(KeyMode{0}), mouseRequestKey(KeyMode{1}));
    EXPECT_EQ(mouseRequestKey(StoreJob{2}), mouseRequestKey(StoreJob{2}));
    EXPECT_NE(mouseRequestKey(StoreJob{2}), mouseRequestKey(StoreJob{3}));
    // Each file transfer names its own file: a second save never replaces the first.
    EXPECT_TRUE(mouseRequestKey(ConfigTransfer{7, "a.bin"}).empty());
    EXPECT_NE(mouseRequestKey(StripEntryEdit{3, {}}), mouseRequestKey(StripEntryEdit{5, {}}));
    EXPECT_EQ(mouseRequestKey(StripEntryEdit{3, {1, 2, 3}}), mouseRequestKey(StripEntryEdit{3, {}}));
}

}  // namespace

namespace {

class MouseTypedRequestTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {
protected:
    // The family's job number of `kind`.
    static int jobOfKind(const MouseSettings& s, MouseJob kind) {
        for (size_t job = 0; job < s.descriptor().jobs.size(); ++job)
            if (s.descriptor().jobs[job] == kind)
                return static_cast<int>(job);
        ADD_FAILURE() << "no job of that kind";
        return 0;
    }
};

// A button change carries its profile, position and value: it reaches that button even when
// the page has moved to another profile or changed the store before the request ran, and a
// refused write leaves the button as the mouse plays it.
TEST_P(MouseTypedRequestTest, AButtonChangeReachesTheProfileItWasMadeFor) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    ASSERT_GE(s.keyProfileCount(), 2);
    s.keyMode = 0;
    s.pendingPosition = 3;
    const KeyAssignment was = s.keyMaps[0][3];
    const KeyAssignment otherProfile = s.keyMaps[1][3];
    s.keyMaps[0][3].kind = 1;
    s.keyMaps[0][3].p1 = 4;  // middle click
    s.keyMaps[0][3].p2 = s.keyMaps[0][3].p3 = 0;
    const MouseRequest request = mouseRequestForJob(s, jobOfKind(s, MouseJob::KeyAssignment));
    ASSERT_TRUE(std::holds_alternative<ButtonAssignment>(request));
    s.keyMode = 1;  // the user went on to profile 2 before the request ran
    s.keyMaps[0][3] = was;

    EXPECT_TRUE(runMouseRequest(s, request).ok);
    std::vector<KeyBytes> device;
    ASSERT_TRUE(manager().readKeyAssignments(GetParam(), 0, 4, device));
    EXPECT_EQ(device[3], (KeyBytes{1, 4, 0, 0}));
    ASSERT_TRUE(manager().readKeyAssignments(GetParam(), 1, 4, device));
    EXPECT_EQ(device[3], (KeyBytes{otherProfile.kind, otherProfile.p1, otherProfile.p2, otherProfile.p3}));
    EXPECT_EQ(s.keyMaps[0][3].p1, 4);

    sim().failExport(suffixed("Devcie_Set_Macro_Key").c_str());
    const JobResult refused = runMouseRequest(s, ButtonAssignment{0, 3, {1, 2, 0, 0, 3}});
    sim().failExport("");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(s.keyMaps[0][3].p1, 4) << "the store shows the refused button";
}

TEST_P(MouseTypedRequestTest, AReportRateRequestCarriesItsRateAndARefusalLeavesTheMousesRate) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const int kept = s.reportRate;
    const int wanted = kept == 1 ? 2 : 1;
    s.reportRate = wanted;
    const MouseRequest request = mouseRequestForJob(s, jobOfKind(s, MouseJob::ReportRate));
    s.reportRate = kept;  // the store changed again before the request ran
    sim().failExport(suffixed("Devcie_Set_Report_Rate").c_str());
    EXPECT_FALSE(runMouseRequest(s, request).ok);
    sim().failExport("");
    EXPECT_EQ(s.reportRate, kept);
    EXPECT_EQ(mouseRequestKey(request), mouseRequestKey(ReportRate{kept}));
    ASSERT_TRUE(std::holds_alternative<ReportRate>(request));
    EXPECT_EQ(std::get<ReportRate>(request).rate, wanted);
}

// The levels a request carries reach the mouse even when the store changed again before it ran;
// a refusal leaves the store with the levels the mouse kept.
TEST_P(MouseTypedRequestTest, ALevelsRequestCarriesItsTable) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    ASSERT_FALSE(s.levels.levels.empty());
    const LevelTable kept = s.levels;
    const int wanted = kept.levels[0].code == 8 ? 9 : 8;
    s.levels.levels[0].code = wanted;
    s.pendingDpiLevel = 1;
    const MouseRequest request = mouseRequestForJob(s, jobOfKind(s, MouseJob::Levels));
    s.levels = kept;
    s.pendingDpiLevel = -1;

    EXPECT_TRUE(runMouseRequest(s, request).ok);
    LevelTable device;
    ASSERT_TRUE(manager().readLevels(GetParam(), device));
    EXPECT_EQ(device.levels[0].code, wanted);

    const MouseRequest back = Levels{kept, 1};
    sim().failExport(suffixed("Device_Set_CPI_Value").c_str());
    EXPECT_FALSE(runMouseRequest(s, back).ok);
    sim().failExport("");
    EXPECT_EQ(s.levels.levels[0].code, wanted) << "the store shows the refused level";
}

// A save carries its file: the page choosing another file before it ran changes nothing.
TEST_P(MouseTypedRequestTest, ASaveWritesTheFileItWasAskedFor) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    const std::filesystem::path asked = std::filesystem::path(stateFolder()) / "asked.bin";
    const std::filesystem::path later = std::filesystem::path(stateFolder()) / "later.bin";
    s.configPath = asked;
    const MouseRequest request = mouseRequestForJob(s, jobOfKind(s, MouseJob::Save));
    s.configPath = later;
    EXPECT_TRUE(runMouseRequest(s, request).ok);
    EXPECT_TRUE(std::filesystem::exists(asked));
    EXPECT_FALSE(std::filesystem::exists(later));
}

INSTANTIATE_TEST_SUITE_P(Families, MouseTypedRequestTest,
                         ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return std::string(familyInfo(info.param).code);
                         });

}  // namespace
