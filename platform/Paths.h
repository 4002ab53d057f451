#pragma once
#include <filesystem>

namespace platform {

// The user's temporary folder as the system reports it, with its trailing separator
// (on Windows GetTempPathW, typically "...\AppData\Local\Temp\"). Natively it is
// "$TMPDIR/Temp/" (or "/tmp/Temp/"), created on demand, so that folders derived from the
// Windows shape ("the temporary folder without its last five characters") land beside it.
std::filesystem::path temporaryFolderPath();

// The folder of the running program's file, with its trailing separator.
std::filesystem::path programFolderPath();

}  // namespace platform
