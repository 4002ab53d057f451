/*
 * Builds the factory images the simulated devices start from, and the file names those presets
 * carry. Readable preset tables, three per mouse map, are written field by field into a
 * zero-filled image of the family's size at the offsets in sim/Layouts.h. Bytes that no builder
 * writes stay zero. factoryImage picks the builder by family and preset; factoryFileName gives the
 * matching name.
 */
#include "sim/Presets.h"

#include <array>
#include <cstdio>

#include "sim/Layouts.h"

namespace sim {
namespace {

// ---- readable presets --------------------------------------------------------------------

struct Level {
    int code;  // slider position of the level (DPI / 100)
    uint8_t red, green, blue;
};

// One mouse preset. The same table serves M41, M43 and M72, so every field lands at the shared
// mouse offsets.
struct MousePreset {
    const char* name;
    int levelCount;
    int currentLevel;  // 1-based
    std::array<Level, 7> levels;
    int reportRate;  // 0..3
    int ledMode, ledSpeed, ledBrightness;
    // Each pair is written as two little-endian u16 values into one of the three 4-byte fire
    // slots.
    std::array<std::array<int, 2>, 3> fireSlots;  // count code, time
};

// The three presets differ where a user sees it: levels, their colours, lighting, rate.
constexpr std::array<MousePreset, 3> kMousePresets{{
    {"Office",
     4,
     2,
     {{{4, 255, 0, 0},
       {8, 0, 255, 0},
       {16, 0, 0, 255},
       {32, 255, 255, 0},
       {48, 0, 255, 255},
       {64, 255, 0, 255},
       {100, 255, 255, 255}}},
     1,
     1,
     3,
     1,
     {{{2, 80}, {4, 60}, {9, 40}}}},
    {"Gaming",
     6,
     3,
     {{{8, 255, 64, 0},
       {16, 255, 128, 0},
       {32, 255, 255, 0},
       {64, 0, 255, 64},
       {96, 0, 128, 255},
       {128, 128, 0, 255},
       {160, 255, 0, 128}}},
     3,
     2,
     6,
     1,
     {{{1, 50}, {3, 40}, {255, 30}}}},
    {"Quiet",
     2,
     1,
     {{{8, 0, 0, 128},
       {16, 0, 0, 255},
       {24, 0, 64, 255},
       {32, 0, 128, 255},
       {40, 0, 192, 255},
       {48, 64, 192, 255},
       {56, 128, 192, 255}}},
     0,
     0,
     1,
     0,
     {{{0, 120}, {1, 100}, {2, 90}}}},
}};

// Unlike the mouse presets, currentLevel here is 0-based: the driver record uses it directly to
// index levels.
struct M20Preset {
    const char* name;
    int levelCount;    // 2..7
    // Must stay below 7, because m20Image reads levels[currentLevel] for the driver image.
    int currentLevel;  // 0-based
    std::array<Level, 7> levels;
    int ledMode;  // 1 rainbow .. 7 off
    int ledSpeed, brightness;
    int fireCount, fireTime;
};

constexpr std::array<M20Preset, 3> kM20Presets{{
    {"Office",
     4,
     1,
     {{{4, 255, 0, 0},
       {8, 0, 255, 0},
       {16, 0, 0, 255},
       {32, 255, 255, 0},
       {48, 0, 255, 255},
       {64, 255, 0, 255},
       {100, 255, 255, 255}}},
     6,
     2,
     1,
     2,
     60},
    {"Gaming",
     7,
     4,
     {{{8, 255, 64, 0},
       {16, 255, 128, 0},
       {32, 255, 255, 0},
       {64, 0, 255, 64},
       {96, 0, 128, 255},
       {128, 128, 0, 255},
       {160, 255, 0, 128}}},
     1,
     5,
     1,
     4,
     40},
    {"Quiet",
     2,
     0,
     {{{8, 0, 0, 128},
       {16, 0, 0, 255},
       {24, 0, 64, 255},
       {32, 0, 128, 255},
       {40, 0, 192, 255},
       {48, 64, 192, 255},
       {56, 128, 192, 255}}},
     7,
     1,
     0,
     255,
     100},
}};

// Buttons in order: left, right, middle, forward, back, DPI cycle, DPI+, DPI-; the rest off.
constexpr std::array<std::array<uint8_t, 4>, 8> kMouseButtons{{
    {1, 1, 0, 0},
    {1, 2, 0, 0},
    {1, 4, 0, 0},
    {1, 8, 0, 0},
    {1, 16, 0, 0},
    {9, 0, 0, 0},
    {9, 1, 0, 0},
    {9, 2, 0, 0},
}};
// Profile 2 puts fire key 1 (three shots, 80 ms) on the forward button.
constexpr std::array<uint8_t, 4> kProfile2FireKey{6, 0x12, 0, 80};

// Gun presets: shot count, movement per shot, time between shots.
constexpr std::array<uint8_t, 9> fireCommands(int preset) {
    // The values grow with the buffer index. For example, preset 4 gives count 9, pull 2 + 4 % 3 =
    // 3 and a time byte of 40 + 40 = 80. The brace list fills eight of the nine bytes, so the last
    // stays 0.
    const uint8_t count = static_cast<uint8_t>(5 + preset);
    const uint8_t pull = static_cast<uint8_t>(2 + preset % 3);
    return {0xFD, count, 0x04, 0x00, pull, 0xFE, 0x00, static_cast<uint8_t>(40 + 10 * preset)};
}

// The K30's keys by key index: HID usages in the order of the board's rows.
constexpr std::array<uint8_t, kK30KeyCount> kK30Keys{
    0x29, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,  // Esc F1-F12 ...
    0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24,
    0x25, 0x26, 0x27, 0x2D, 0x2E, 0x2A, 0x49, 0x4A,  // ` 1-0 - = Bksp
    0x4B, 0x53, 0x54, 0x55, 0x56, 0x2B, 0x14, 0x1A,
    0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13,  // Tab Q-P
    0x2F, 0x30, 0x31, 0x4C, 0x4D, 0x4E, 0x5F, 0x60,
    0x61, 0x57, 0x39, 0x04, 0x16, 0x07, 0x09, 0x0A,  // Caps A-G
    0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x28, 0x5C,
    0x5D, 0x5E, 0x82, 0x1D, 0x1B, 0x06, 0x19, 0x05,  // H-L Enter Z-B
    0x11, 0x10, 0x36, 0x37, 0x38, 0x92, 0x52, 0x59,
    0x5A, 0x5B, 0x58, 0x81, 0x88, 0x84, 0x2C, 0x94,  // N M , . /
    0x7E, 0x65, 0x91, 0x50, 0x51, 0x4F, 0x62, 0x63,  // Fn Menu ...
};

// Indexes the vector without bounds checks, so the image must already hold at least four bytes.
// Every builder allocates 2048 or more before calling it.
void writeHeader(Bytes& image, Family family) {
    image[0] = layout::kMagic[0];
    image[1] = layout::kMagic[1];
    image[2] = layout::kMagic[2];
    image[3] = familyId(family);
}

// ---- image builders ----------------------------------------------------------------------

Bytes mouseImage(Family family, const MousePreset& p) {
    namespace L = layout::mouse;
    // Zero fill matters: every field that no preset sets reads back as 0.
    Bytes image(L::kImageSize, 0);
    writeHeader(image, family);
    setU8(image, L::kKeyMode, 0);
    setU8(image, L::kReportRate, p.reportRate);
    setU8(image, L::kLevelCount, p.levelCount);
    // Stored as given, so it stays 1-based, matching the mouse layout's current-level byte.
    setU8(image, L::kCurrentLevel, p.currentLevel);
    setU8(image, L::kLedMode, p.ledMode);
    setU8(image, L::kLedSpeed, p.ledSpeed);
    setU8(image, L::kLedBrightness, p.ledBrightness);
    setU8(image, L::kLedRgbFlag, 1);
    // The LED power and voice-control bytes are written for all three mouse families, not only the
    // one the layout names.
    setU8(image, L::kLedPower, 1);
    setU16(image, L::kVid, VendorId);
    setU16(image, L::kPid, familyInfo(family).productId);
    for (int level = 0; level < 7; ++level) {
        const int at = L::kLevels + level * L::kLevelSize;
        setU16(image, at, p.levels[level].code);
        setU8(image, at + 2, p.levels[level].red);
        setU8(image, at + 3, p.levels[level].green);
        setU8(image, at + 4, p.levels[level].blue);
    }
    for (int slot = 0; slot < 3; ++slot) {
        setU16(image, L::kFireSlots + slot * 4, p.fireSlots[slot][0]);
        setU16(image, L::kFireSlots + slot * 4 + 2, p.fireSlots[slot][1]);
    }
    for (int profile = 0; profile < 3; ++profile) {
        for (size_t button = 0; button < kMouseButtons.size(); ++button) {
            // Profile index 1 is the second profile, and button index 3 is the forward button. Its
            // record lands at 256 + (1 * 24 + 3) * 4 = 364, in place of the plain forward record.
            const auto& record = (profile == 1 && button == 3) ? kProfile2FireKey : kMouseButtons[button];
            // Only the first eight key records of each 24-key profile are written; the other
            // sixteen keep their zero bytes.
            copyIn(image, L::kKeys + (profile * L::kMaxKeys + static_cast<int>(button)) * 4, record.data(),
                   4);
        }
    }
    for (int buffer = 0; buffer < L::kFireMacroCount; ++buffer) {
        const int at = L::kFireMacros + buffer * L::kFireMacroSize;
        // Offset 2 within a fire macro is the red byte. With green and blue left at 0, every
        // preset buffer shows pure red.
        setU8(image, at + 2, 255);  // red while the preset fires
        const auto commands = fireCommands(buffer);
        // The command bytes start after the eight-byte head of x, y, colour and padding. Buffer 3,
        // for example, starts at 544 + 3 * 40 = 664, so its commands start at 672.
        copyIn(image, at + 8, commands.data(), static_cast<int>(commands.size()));
    }
    for (int entry = 0; entry < 32; ++entry) {  // light strip: a rainbow of free colours
        // The entry index times 8 climbs to 248 at entry 31, while green falls from 255 to 7. This
        // stays within a byte, so the casts never wrap.
        setU8(image, L::kStrip + entry * 3, static_cast<uint8_t>(entry * 8));
        setU8(image, L::kStrip + entry * 3 + 1, static_cast<uint8_t>(255 - entry * 8));
        setU8(image, L::kStrip + entry * 3 + 2, 128);
    }
    for (int mode = 0; mode < 8; ++mode)
        setU8(image, L::kLedModeData + mode, mode);
    setU8(image, L::kVoiceControl, 3);
    return image;
}

Bytes m20Image(Family family, const M20Preset& p) {
    namespace L = layout::m20;
    const bool driver = family == Family::M20_Driver;
    // The driver variant is 40960 bytes, so its key table sits at 40704 rather than 1856.
    // Otherwise both variants share one map.
    Bytes image(driver ? L::kDriverImageSize : L::kImageSize, 0);
    writeHeader(image, family);
    setU8(image, L::kLevelCount, p.levelCount);
    setU8(image, L::kCurrentLevel, p.currentLevel);
    setU8(image, L::kFireCount, p.fireCount);
    setU8(image, L::kFireTime, p.fireTime);
    // LED mode 7 means off, so the separate off flag follows it.
    setU8(image, L::kLedOff, p.ledMode == 7 ? 1 : 0);
    setU8(image, L::kBrightness, p.brightness);
    setU8(image, L::kLedMode, p.ledMode);
    setU8(image, L::kLedSpeed, p.ledSpeed);
    setU8(image, L::kKeyCount, 8);
    setU16(image, L::kVid, VendorId);
    setU16(image, L::kPid, familyInfo(family).productId);
    for (int level = 0; level < 7; ++level) {
        const int at = L::kLevels + level * L::kLevelSize;
        setU16(image, at, p.levels[level].code);
        setU8(image, at + 2, p.levels[level].red);
        setU8(image, at + 3, p.levels[level].green);
        setU8(image, at + 4, p.levels[level].blue);
    }
    const int keys = driver ? L::kDriverKeys : L::kKeys;
    for (int profile = 0; profile < 2; ++profile) {
        // M20 key records are three bytes, so only the first three bytes of the first five button
        // records are copied.
        for (int button = 0; button < 5; ++button)
            copyIn(image, keys + (profile * L::kMaxKeys + button) * 3, kMouseButtons[button].data(), 3);
    }
    if (driver) {
        // The level-and-lighting record: current level, LED mode, spare, code of the level.
        setU8(image, L::kDriverCode, p.currentLevel);
        // In the driver record, the off mode is written as 0x08 rather than 7. The last byte keeps
        // only the low byte of the level code, which is 160 at most in these tables.
        setU8(image, L::kDriverCode + 1, p.ledMode == 7 ? 0x08 : p.ledMode);
        setU8(image, L::kDriverCode + 2, 0xFF);
        setU8(image, L::kDriverCode + 3, p.levels[p.currentLevel].code);
    } else {
        // The M20 fire buffers occupy 1536 up to 1856, just below the key table. Buffer 9 starts
        // at 1536 + 9 * 32 = 1824, and its ten command bytes end at 1841.
        for (int buffer = 0; buffer < L::kFireBufferCount; ++buffer) {
            const int at = L::kFireBuffers + buffer * L::kFireBufferSize;
            // Offset 1 is the red byte here, because these buffers begin with a y offset rather
            // than x and y.
            setU8(image, at + 1, 255);
            const uint8_t commands[] = {0x00,
                                        0xFA,
                                        static_cast<uint8_t>(2 + buffer % 3),
                                        0xFD,
                                        static_cast<uint8_t>(4 + buffer),
                                        0,
                                        0,
                                        0,
                                        0xFE,
                                        6};
            // Commands start after the eight-byte head, the same as in the mouse fire macros.
            copyIn(image, at + 8, commands, static_cast<int>(sizeof commands));
        }
    }
    return image;
}

Bytes k30Image() {
    namespace L = layout::k30;
    Bytes image(L::kImageSize, 0);
    writeHeader(image, Family::K30);
    for (int profile = 0; profile < 2; ++profile) {
        // Profile 0 starts at 80 and profile 1 at 304. The FN codes at base + 184 to base + 195
        // stay inside each 216-byte profile.
        const int base = L::kProfile0 + profile * L::kProfileStride;
        for (int key = 0; key < kK30KeyCount; ++key)
            setU8(image, base + key, k30DefaultKeyCode(key));
        for (int fn = 0; fn < 12; ++fn)
            setU8(image, base + 184 + fn, k30DefaultFnCode(fn));
        // The LED type is the only field that differs: 1 for the first profile and 2 for the
        // second.
        const uint8_t led[4] = {static_cast<uint8_t>(1 + profile), 2, 3, 0};  // type, speed, brightness, sync
        copyIn(image, L::kLed + profile * 4, led, 4);
    }
    return image;
}

}  // namespace

// Out-of-range indexes give 0 instead of reading past the table.
int k30DefaultKeyCode(int keyIndex) {
    return keyIndex >= 0 && keyIndex < kK30KeyCount ? kK30Keys[keyIndex] : 0;
}

// FN layer: F1..F12 become the multimedia and web functions 0xA0 onwards.
int k30DefaultFnCode(int fnIndex) {
    // For example, index 11 gives 0xAB, and any index outside 0 to 11 gives 0.
    return fnIndex >= 0 && fnIndex < 12 ? 0xA0 + fnIndex : 0;
}

// Returns an empty image when the preset is out of range, when the K30 is asked for any preset but
// 1, or when the family matches no case. An empty result is the only refusal signal.
Bytes factoryImage(Family family, int preset) {
    if (preset < 1 || preset > kPresetCount)
        return {};
    switch (family) {
        case Family::K30:
            return preset == 1 ? k30Image() : Bytes{};
        case Family::M20:
        case Family::M20_Driver:
            // The preset number is 1-based, so it maps to table index preset - 1.
            return m20Image(family, kM20Presets[preset - 1]);
        case Family::M41:
        case Family::M43:
        case Family::M72:
            return mouseImage(family, kMousePresets[preset - 1]);
    }
    return {};
}

// Follows the same rules as factoryImage, including the K30 having only preset 1. The preset
// number is substituted into the family's pattern.
std::string factoryFileName(Family family, int preset) {
    if (preset < 1 || preset > kPresetCount)
        return {};
    const char* pattern = nullptr;
    switch (family) {
        case Family::K30:
            return preset == 1 ? "DefaultData_1.bin" : "";
        case Family::M20:
            pattern = "QLMXM20Data_Cfg%d.bin";
            break;
        case Family::M20_Driver:
            pattern = "Driver_QLMXM20Data_Cfg%d.bin";
            break;
        case Family::M41:
            pattern = "QLMXM41BData_Cfg%d.bin";
            break;
        case Family::M43:
            pattern = "QLMXM43BData_Cfg%d.bin";
            break;
        case Family::M72:
            pattern = "QLMXM7A005AData_Cfg%d.bin";
            break;
    }
    // Sixty-four bytes is ample for the longest pattern with a small preset number; snprintf would
    // truncate anything longer.
    char name[64];
    std::snprintf(name, sizeof name, pattern, preset);
    return name;
}

}  // namespace sim
