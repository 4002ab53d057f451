// The memory maps: every field lies inside its image and no two fields share a byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/Layouts.h"

namespace {

// A named byte range of a device image, running from offset up to but not including offset + size.
struct Region {
    const char* name;
    int offset;
    int size;
};

// The vector is taken by value so the sort leaves the caller's list alone. Once the regions are
// sorted by offset, checking neighbours is enough: if each region ends at or before the next one
// starts, no two overlap anywhere. For example, {10, 4} followed by {13, 1} fails, because 10 + 4
// = 14 is past 13.
void expectDisjoint(std::vector<Region> regions, int imageSize) {
    std::sort(regions.begin(), regions.end(),
              [](const Region& a, const Region& b) { return a.offset < b.offset; });
    for (size_t i = 0; i < regions.size(); ++i) {
        // Bytes below kMagicSize belong to the header at the start of every image, so no field may
        // begin inside it.
        EXPECT_GE(regions[i].offset, sim::layout::kMagicSize) << regions[i].name << " covers the header";
        // The end is exclusive, so a field whose last byte is the image's last byte gives offset +
        // size == imageSize and passes.
        EXPECT_LE(regions[i].offset + regions[i].size, imageSize) << regions[i].name << " leaves the image";
        if (i > 0) {
            // Two regions that start at the same offset end up next to each other after the sort,
            // and they fail here unless the earlier one has size 0.
            EXPECT_LE(regions[i - 1].offset + regions[i - 1].size, regions[i].offset)
                << regions[i - 1].name << " overlaps " << regions[i].name;
        }
    }
}

}  // namespace

TEST(MemoryMaps, MouseFieldsAreDisjoint) {
    namespace L = sim::layout::mouse;
    // Several sizes are built from the same constants the layout uses, such as kLevelSize,
    // kMaxKeys and kFireMacroCount, so changing one of them re-checks the whole map. The macro
    // table's size is its distance to kMacroTableEnd.
    expectDisjoint({{"key mode", L::kKeyMode, 1},
                    {"report rate", L::kReportRate, 1},
                    {"level count", L::kLevelCount, 1},
                    {"current level", L::kCurrentLevel, 1},
                    {"led", L::kLedMode, 4},
                    {"random time", L::kRandomTime, 1},
                    {"power", L::kLedPower, 1},
                    {"voice", L::kVoiceControl, 3},
                    {"rotation", L::kSensorRotation, 1},
                    {"user colour", L::kUserColor, 3},
                    {"mode data", L::kLedModeData, 8},
                    {"fire slots", L::kFireSlots, 12},
                    {"combo", L::kComboKeys, 16},
                    {"vid", L::kVid, 2},
                    {"pid", L::kPid, 2},
                    {"product", L::kProductString, 32},
                    {"levels", L::kLevels, 7 * L::kLevelSize},
                    {"strip", L::kStrip, 96},
                    {"keys", L::kKeys, 3 * L::kMaxKeys * 4},
                    {"fire macros", L::kFireMacros, L::kFireMacroCount * L::kFireMacroSize},
                    {"macro count", L::kMacroCount, 1},
                    {"macro table", L::kMacroTable, L::kMacroTableEnd - L::kMacroTable}},
                   L::kImageSize);
}

TEST(MemoryMaps, M20FieldsAreDisjoint) {
    namespace L = sim::layout::m20;
    // These fields sit at the same offsets in the device image and the driver image. The two
    // images differ only in the size of macro memory, where the keys lie, the fire buffers and the
    // total image size, which are added below.
    const std::vector<Region> common = {{"key mode", L::kKeyMode, 1},
                                        {"level count", L::kLevelCount, 1},
                                        {"current", L::kCurrentLevel, 1},
                                        {"fire count", L::kFireCount, 1},
                                        {"fire time", L::kFireTime, 1},
                                        {"led off", L::kLedOff, 1},
                                        {"brightness", L::kBrightness, 1},
                                        {"led mode", L::kLedMode, 1},
                                        {"led speed", L::kLedSpeed, 1},
                                        {"special keys", L::kSpecialKeys, 4},
                                        {"press types", L::kPressTypes, 3},
                                        {"led type .. sensor", L::kLedType, 5},
                                        {"key count", L::kKeyCount, 1},
                                        {"vid", L::kVid, 2},
                                        {"pid", L::kPid, 2},
                                        {"levels", L::kLevels, 7 * L::kLevelSize},
                                        {"driver code", L::kDriverCode, 4}};
    std::vector<Region> m20 = common;
    m20.push_back({"macro memory", L::kMacroMemory, L::kMacroMemoryEnd - L::kMacroMemory});
    m20.push_back({"fire buffers", L::kFireBuffers, L::kFireBufferCount * L::kFireBufferSize});
    m20.push_back({"keys", L::kKeys, 2 * L::kMaxKeys * 3});
    expectDisjoint(m20, L::kImageSize);
    // The driver image has no fire buffers. Its macro memory ends at kDriverMacroMemoryEnd, its
    // keys sit at kDriverKeys, and it is checked against its own, larger image size.
    std::vector<Region> driver = common;
    driver.push_back({"macro memory", L::kMacroMemory, L::kDriverMacroMemoryEnd - L::kMacroMemory});
    driver.push_back({"keys", L::kDriverKeys, 2 * L::kMaxKeys * 3});
    expectDisjoint(driver, L::kDriverImageSize);
}

TEST(MemoryMaps, K30FieldsAreDisjointAndProfilesSitAtTheDefaultOffsets) {
    namespace L = sim::layout::k30;
    // These two checks pin profile 0 at 80 and profile 1 at 304, a stride of 224. The factory-file
    // test reads the key defaults at the same two offsets.
    EXPECT_EQ(L::kProfile0, 80);
    EXPECT_EQ(L::kProfile0 + L::kProfileStride, 304);
    expectDisjoint({{"profile index", L::kCurrentProfile, 1},
                    {"led", L::kLed, 8},
                    {"profile 0", L::kProfile0, L::kProfileSize},
                    {"profile 1", L::kProfile0 + L::kProfileStride, L::kProfileSize},
                    {"macros", L::kMacros, L::kMacroSlots * L::kMacroSlotSize}},
                   L::kImageSize);
}
