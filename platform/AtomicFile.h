#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace platform {

// Replaces `target` with `data` so that a crash at any moment leaves either the old file or
// the new one, never a half-written one: the data goes to a temporary file beside the target,
// is flushed, and is renamed over it. Returns false (and leaves the target as it was) when
// the folder cannot be written.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> data);
// The same, with why it failed in `error` (the system's code; cleared on success).
bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> data,
                         std::error_code& error);

}  // namespace platform
