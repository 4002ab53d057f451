// Applies pointer settings on the real system and reads them back from the registry and
// the live system parameters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/PointerSettings.h"

namespace {

std::wstring registryText(const wchar_t* key, const wchar_t* name) {
    wchar_t buffer[64] = {};
    DWORD bytes = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

struct Case {
    PointerSettings settings;
    int speed;
    int doubleClick;
};

class PointerSettingsWin32 : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { ReadPointerSettings(s_original); }
    static void TearDownTestSuite() { ApplyPointerSettings(s_original); }
    static inline PointerSettings s_original;
};

TEST_P(PointerSettingsWin32, ApplyReachesTheRegistryAndTheLiveSettings) {
    const Case& c = GetParam();
    const PointerSettings& s = c.settings;
    ApplyPointerSettings(s);

    const wchar_t* mouse = L"Control Panel\\Mouse";
    const bool precise = s.precision == 1;
    EXPECT_EQ(narrow(registryText(mouse, L"MouseSpeed")), precise ? "1" : "0");
    EXPECT_EQ(narrow(registryText(mouse, L"MouseThreshold1")), precise ? "6" : "0");
    EXPECT_EQ(narrow(registryText(mouse, L"MouseThreshold2")), precise ? "10" : "0");
    EXPECT_EQ(narrow(registryText(mouse, L"DoubleClickSpeed")), std::to_string(c.doubleClick));
    EXPECT_EQ(narrow(registryText(mouse, L"MouseSensitivity")), std::to_string(c.speed));
    const std::string wheel = narrow(registryText(L"Control Panel\\Desktop", L"WheelScrollLines"));
    if (s.oneScreen) {
        // Storing the live value in the profile may rewrite our "-1" in its unsigned form.
        EXPECT_TRUE(wheel == "-1" || wheel == "4294967295") << wheel;
    } else {
        EXPECT_EQ(wheel, std::to_string(s.scrollLines));
    }

    int speed = -1;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0));
    EXPECT_EQ(speed, c.speed);
    int thresholds[3] = {-1, -1, -1};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSE, 0, thresholds, 0));
    EXPECT_EQ(thresholds[0], precise ? 6 : 0);
    EXPECT_EQ(thresholds[1], precise ? 10 : 0);
    EXPECT_EQ(thresholds[2], precise ? 1 : 0);
    EXPECT_EQ(GetDoubleClickTime(), static_cast<UINT>(c.doubleClick));
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, s.oneScreen ? WHEEL_PAGESCROLL : static_cast<UINT>(s.scrollLines));

    PointerSettings back;
    back.speedLevel = 99;
    ReadPointerSettings(back);
    EXPECT_EQ(back.precision, s.precision);
    EXPECT_EQ(back.oneScreen, s.oneScreen);
    EXPECT_EQ(back.speedLevel, s.speedLevel);
    EXPECT_EQ(back.doubleClickLevel, s.doubleClickLevel);
    EXPECT_EQ(back.scrollLines, s.oneScreen ? -1 : s.scrollLines);
}

INSTANTIATE_TEST_SUITE_P(Settings, PointerSettingsWin32,
                         ::testing::Values(Case{{1, 0, 7, 6, 5}, 10, 480}, Case{{0, 1, 3, 11, -1}, 20, 760},
                                           Case{{0, 0, 11, 1, 9}, 1, 200}, Case{{1, 0, 1, 4, 3}, 6, 900}));

TEST(PointerSettingsWin32Reset, ResetAppliesTheDefaults) {
    PointerSettings s{1, 1, 2, 2, -1};
    ResetPointerSettings(s);
    int speed = -1;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0));
    EXPECT_EQ(speed, 10);
    EXPECT_EQ(GetDoubleClickTime(), 550u);
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 6u);
    int thresholds[3] = {-1, -1, -1};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETMOUSE, 0, thresholds, 0));
    EXPECT_EQ(thresholds[2], 0);
}

}  // namespace
