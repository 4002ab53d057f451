#pragma once
#include <filesystem>

// Where macro files live: the per-user macro folder and, as read-only defaults, the
// program's own folder.
struct MacroStorage {
    std::filesystem::path root;           // MacroRoot
    std::filesystem::path programFolder;  // folder of the program file
};

// The macro folder derived from a temporary folder as the system reports it: that path
// without its last five characters ("Temp" and its separator) followed by "Corvane_MacroBin".
std::filesystem::path macroRootFrom(const std::filesystem::path& temporaryFolder);

// The macro folder of the current user, from the platform's temporary folder.
std::filesystem::path MacroRoot();

// MacroRoot and the program folder of this process.
MacroStorage systemMacroStorage();

// Creates the macro folder with any missing parents (when the main window is built).
bool createMacroRoot(const MacroStorage& storage);
