#pragma once
// The checks the soak run (tools/soak.sh) makes on what the program wrote and on the
// simulators' images once the program has been closed: each file must load the way the
// program itself loads it.

#include <filesystem>
#include <string>

namespace soak {

struct FileVerdict {
    bool known = false;    // a kind of file the program writes and this check knows
    bool damaged = false;  // known, and it does not load as the program would load it
    std::string detail;    // what was found, for the run's log
};

// Talvoran.ini / portable.ini (and their ".bak"): the preferences file takes it, not its
// backup or the defaults. "*.hex": macro records of the family its folder or name shows (any
// family's record size otherwise), whole records within the read limit. "*.bin": a whole
// configuration image of the family its header names, but the M20_Driver's four-byte record
// "DriverTempCPIAndLedData.bin".
FileVerdict checkWrittenFile(const std::filesystem::path& file);

// A file the user named in a file dialog that may have been a macro screen's or a settings
// page's: either a whole configuration image or whole macro records (an empty list included).
FileVerdict checkChosenFile(const std::filesystem::path& file);

// A simulator's Corvane_<code>.image: the size and header of that family.
FileVerdict checkSimulatorImage(const std::filesystem::path& file, const std::string& code);

}  // namespace soak
