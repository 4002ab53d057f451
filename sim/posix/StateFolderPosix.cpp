/*
 * Finds and creates the simulator's state folder on POSIX systems, and reads and replaces files
 * inside it. stateFolder tries the override variable, then XDG_STATE_HOME, then HOME, and creates
 * every missing folder level. writeFileAtomically writes a temporary file and renames it over the
 * target, so a reader sees either the old file or the new one whole. readWholeFile loads a file in
 * 4096-byte chunks.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "sim/StateFolder.h"

namespace sim {
namespace {

bool makeFolders(const std::string& path) {
    // The search starts at index 1 so a leading slash does not produce an empty first part. For
    // "/a/b" the parts are "/a" and then "/a/b"; substr with npos gives the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // A folder that already exists counts as success, so the walk can pass over existing
        // levels. New levels get mode 0700.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        // The loop ends only after the full path itself has been made.
        if (slash == std::string::npos)
            return true;
    }
}

}  // namespace

std::string stateFolder() {
    std::string folder;
    if (const char* overridden = std::getenv(kStateVariable); overridden && *overridden)
        folder = overridden;
    else if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        folder = std::string(state) + "/talvoran-sim";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.local/state/talvoran-sim";
    // The result is empty when no variable is set or some level could not be made.
    if (folder.empty() || !makeFolders(folder))
        return {};
    return folder;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    // A temporary of this process and thread: the command-line tool and a loaded library may
    // write the same control file at the same moment.
    const std::string temporary = path + "." + std::to_string(getpid()) + "." +
                                  std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) +
                                  ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // fclose is checked as well as fwrite, because buffered data can fail to reach the file only
    // at close.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    // The rename replaces the target in one step, so a reader never sees a half-written file.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace sim

namespace sim {

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    unsigned char chunk[4096];
    size_t count = 0;
    // Reading stops when fread returns 0.
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    std::fclose(file);
    return true;
}

}  // namespace sim
