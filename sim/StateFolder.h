#pragma once
// The per-user folder where the simulated devices keep their memory, like a mouse keeps its
// flash. The environment variable TALVORAN_SIM_STATE, when set, names the folder instead
// (tests point it at a temporary folder).

#include <string>
#include <vector>

namespace sim {

inline constexpr const char* kStateVariable = "TALVORAN_SIM_STATE";

// The folder (UTF-8), created if missing; empty when no folder can be found.
std::string stateFolder();

// Writes a file through a temporary file and a rename, so a crash never leaves half an image.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace sim

namespace sim {

// Reads a whole file; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace sim
