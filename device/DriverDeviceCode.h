#pragma once
// The M20_Driver opens with a four-byte device code: the program's level-and-lighting record.
// The driver's settings model publishes its record here whenever it changes, so that every
// open of the driver (the read-all, the jobs, the hot-plug removal probe) passes the same
// bytes. Before the model has loaded its record the code is the record's default.

#include <array>
#include <atomic>
#include <cstdint>

using DriverCode = std::array<uint8_t, 4>;

// What the driver's record is when no saved copy can be read.
inline constexpr DriverCode kDefaultDriverCode{0x01, 0x02, 0xFF, 0x04};

namespace driver_code_detail {
inline std::atomic<uint32_t>& word() {
    static std::atomic<uint32_t> code{uint32_t{kDefaultDriverCode[0]} << 24 |
                                      uint32_t{kDefaultDriverCode[1]} << 16 |
                                      uint32_t{kDefaultDriverCode[2]} << 8 | kDefaultDriverCode[3]};
    return code;
}
}  // namespace driver_code_detail

inline DriverCode driverDeviceCode() {
    const uint32_t w = driver_code_detail::word().load();
    return {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(w)};
}

inline void publishDriverDeviceCode(const DriverCode& code) {
    driver_code_detail::word().store(uint32_t{code[0]} << 24 | uint32_t{code[1]} << 16 |
                                     uint32_t{code[2]} << 8 | code[3]);
}
