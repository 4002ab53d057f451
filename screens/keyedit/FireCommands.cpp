/*
 * Finds the adjustable numbers inside two styles of command byte buffers and writes edited numbers
 * back in place. Each parser scans the bytes once, recording each value and the offset of its
 * byte. The matching store function clamps the edited values and writes them only at those
 * recorded offsets, so a parse must come first and supply the places.
 */
#include "screens/keyedit/FireCommands.h"

#include <algorithm>

namespace {

int signedByte(uint8_t b) {
    return static_cast<int8_t>(b);
}

uint8_t toByte(int v) {
    return static_cast<uint8_t>(v & 0xFF);
}

bool inside(std::span<const uint8_t> buffer, size_t at, size_t length) {
    return at + length <= buffer.size();
}

}  // namespace

ParsedFireCommands parseFireCommands(std::span<const uint8_t> buffer) {
    ParsedFireCommands parsed;
    bool armed = false;
    size_t i = 0;
    while (i < buffer.size()) {
        const uint8_t command = buffer[i];
        // Later matches overwrite earlier ones, so the last command of each kind wins. An 0x04
        // arms the next 0xFE.
        if (command == 0x04 && inside(buffer, i, 3)) {
            parsed.values.x = signedByte(buffer[i + 1]);
            parsed.values.y = signedByte(buffer[i + 2]);
            parsed.places.x = static_cast<int>(i + 1);
            parsed.places.y = static_cast<int>(i + 2);
            armed = true;
            i += 3;
        } else if (command == 0xFD && inside(buffer, i, 2)) {
            parsed.values.count = buffer[i + 1];
            parsed.places.count = static_cast<int>(i + 1);
            i += 2;
        } else if (command == 0xFE && inside(buffer, i, 3)) {
            // An 0xFE with no 0x04 before it since the last time read is stepped over without
            // being read.
            if (armed) {
                // The time is big-endian: bytes 0x01 0x2C give 300.
                parsed.values.time = buffer[i + 1] * 256 + buffer[i + 2];
                parsed.places.time = static_cast<int>(i + 1);
                armed = false;
            }
            i += 3;
        } else {
            // Unknown bytes, and commands too near the end to hold their operands, advance the
            // scan by one byte.
            ++i;
        }
    }
    return parsed;
}

void storeFireCommands(std::span<uint8_t> buffer, const FireCommandPlaces& places,
                       const FireCommandValues& values) {
    // Negative or past-the-end places are skipped, so values the parse did not find are never
    // written.
    auto put = [&](int at, uint8_t value) {
        if (at >= 0 && static_cast<size_t>(at) < buffer.size())
            buffer[static_cast<size_t>(at)] = value;
    };
    put(places.count, toByte(std::clamp(values.count, 0, 255)));
    put(places.x, toByte(std::clamp(values.x, -128, 127)));
    put(places.y, toByte(std::clamp(values.y, -128, 127)));
    if (places.time >= 0) {
        const int time = std::clamp(values.time, 0, 0xFFFF);
        // Stored high byte first, mirroring the parse.
        put(places.time, toByte(time >> 8));
        put(places.time + 1, toByte(time));
    }
}

ParsedM20Fire parseM20FireCommands(std::span<const uint8_t> buffer) {
    ParsedM20Fire parsed;
    parsed.values.stop = !buffer.empty() && buffer[0] == 1;
    size_t i = 0;
    while (i < buffer.size()) {
        const uint8_t command = buffer[i];
        // Only one operand byte is checked, yet 0xFD still steps four bytes.
        const bool hasValue = inside(buffer, i, 2);
        if (command == 0xFA && hasValue) {
            parsed.values.yAxis = signedByte(buffer[i + 1]);
            parsed.places.yAxis = static_cast<int>(i + 1);
            i += 2;
        } else if ((command == 0xFB || command == 0xFC) && hasValue) {
            i += 2;
        } else if (command == 0xFD && hasValue) {
            // The count byte holds one less than the count (0 means 1, 255 means 256). The delay
            // byte counts units of 8 (25 means 200).
            parsed.values.count = buffer[i + 1] + 1;
            parsed.places.count = static_cast<int>(i + 1);
            i += 4;
        } else if (command == 0xFE && hasValue) {
            parsed.values.delay = buffer[i + 1] * 8;
            parsed.places.delay = static_cast<int>(i + 1);
            i += 2;
        } else {
            ++i;
        }
    }
    return parsed;
}

void storeM20FireCommands(std::span<uint8_t> buffer, const M20FirePlaces& places,
                          const M20FireValues& values) {
    auto put = [&](int at, uint8_t value) {
        if (at >= 0 && static_cast<size_t>(at) < buffer.size())
            buffer[static_cast<size_t>(at)] = value;
    };
    put(places.yAxis, toByte(std::clamp(values.yAxis, -128, 127)));
    // These reverse the parse: count 256 stores 255, and a delay of 203 stores 25, rounding down
    // to 200.
    put(places.count, toByte(std::clamp(values.count, 1, 256) - 1));
    put(places.delay, toByte(std::clamp(values.delay, 0, 2040) / 8));
    if (!buffer.empty())
        buffer[0] = values.stop ? 1 : 0;
}
