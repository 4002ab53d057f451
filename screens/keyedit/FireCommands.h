#pragma once
// The command buffers of the gun presets: where the fire key editor finds the values it
// shows, and how it writes edited values back at exactly those places. Bytes it did not
// read are never touched. Parsing never reads past the buffer, however malformed.

#include <cstdint>
#include <span>

// Four-byte families (M41, M43, M72):
//   04 x y    movement per shot (signed bytes); arms the time
//   FD n      shot count
//   FE hi lo  time between shots, big-endian; taken only while armed (after a 04)
//   other     one byte, skipped
struct FireCommandValues {
    int count = 0;
    int x = 0;
    int y = 0;
    int time = 0;
};
// Buffer offsets of the values found; -1 where the buffer has none.
struct FireCommandPlaces {
    int count = -1;
    int x = -1;
    int y = -1;
    int time = -1;  // the high byte; the low byte follows
};
struct ParsedFireCommands {
    FireCommandValues values;
    FireCommandPlaces places;
};
ParsedFireCommands parseFireCommands(std::span<const uint8_t> buffer);
// Writes each value at its remembered place; values without a place are dropped.
void storeFireCommands(std::span<uint8_t> buffer, const FireCommandPlaces& places,
                       const FireCommandValues& values);

// M20:
//   21, A1    one byte
//   FA y      Y-axis value (signed)
//   FB, FC    two bytes
//   FD n      shot count n + 1; the scan goes on four bytes further
//   FE d      delay d * 8 ms
//   other     one byte
// The first byte is also the stop flag (1 = stop).
struct M20FireValues {
    bool stop = false;
    int count = 0;
    int yAxis = 0;
    int delay = 0;
};
struct M20FirePlaces {
    int count = -1;
    int yAxis = -1;
    int delay = -1;
};
struct ParsedM20Fire {
    M20FireValues values;
    M20FirePlaces places;
};
ParsedM20Fire parseM20FireCommands(std::span<const uint8_t> buffer);
void storeM20FireCommands(std::span<uint8_t> buffer, const M20FirePlaces& places,
                          const M20FireValues& values);
