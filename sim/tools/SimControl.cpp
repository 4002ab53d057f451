// Flips the simulators' switches from outside the program:
//   talvoran_simctl <family> present 0|1
//   talvoran_simctl <family> blank
//   talvoran_simctl <family> press dpi|profile
//   talvoran_simctl <family> latency <ms>
//   talvoran_simctl <family> restart <ms>
//   talvoran_simctl <family> fail-call <n>        (0: off)
//   talvoran_simctl <family> unplug-call <n>      (unplugged as the n-th call goes out; 0: off)
//   talvoran_simctl <family> fail-export <name>   ("-": off)
//   talvoran_simctl <family> variant <n>
//   talvoran_simctl <family> show
// <family> is K30, M20, M20_Driver, M41, M43 or M72. The switches go to the control file in
// the state folder (TALVORAN_SIM_STATE overrides it), which a loaded library re-reads.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/ControlState.h"
#include "sim/StateFolder.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: talvoran_simctl <K30|M20|M20_Driver|M41|M43|M72> "
                 "present 0|1 | blank | press dpi|profile | latency <ms> | restart <ms> | "
                 "fail-call <n> | unplug-call <n> | fail-export <name|-> | variant <n> | show\n");
    return 2;
}

bool parseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string family = argv[1];
    const std::string command = argv[2];
    const std::vector<std::string> known = {"K30", "M20", "M20_Driver", "M41", "M43", "M72"};
    bool isKnown = false;
    for (const std::string& code : known)
        isKnown = isKnown || code == family;
    if (!isKnown)
        return usage();

    const std::string folder = sim::stateFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "no state folder\n");
        return 1;
    }
    const std::string path = sim::controlFilePath(folder, family);
    std::vector<unsigned char> text;
    sim::ControlState state;
    if (sim::readWholeFile(path, text))
        state = sim::ControlState::parse(std::string(text.begin(), text.end()));

    int number = 0;
    const bool hasNumber = argc > 3 && parseInt(argv[3], number);
    if (command == "present" && hasNumber) {
        state.present = number != 0;
    } else if (command == "blank") {
        ++state.blankRequests;
    } else if (command == "press" && argc > 3 && std::strcmp(argv[3], "dpi") == 0) {
        ++state.dpiPresses;
    } else if (command == "press" && argc > 3 && std::strcmp(argv[3], "profile") == 0) {
        ++state.profilePresses;
    } else if (command == "latency" && hasNumber && number >= 0) {
        state.latencyMs = number;
    } else if (command == "restart" && hasNumber && number >= 0) {
        state.restartMs = number;
    } else if (command == "fail-call" && hasNumber && number >= 0) {
        state.failCall = number;
    } else if (command == "unplug-call" && hasNumber && number >= 0) {
        state.unplugCall = number;
    } else if (command == "fail-export" && argc > 3) {
        state.failExport = std::strcmp(argv[3], "-") == 0 ? std::string() : std::string(argv[3]);
    } else if (command == "variant" && hasNumber) {
        state.variant = number;
    } else if (command != "show") {
        return usage();
    }

    const std::string serialized = state.serialize();
    if (command != "show" && !sim::writeFileAtomically(path, serialized.data(), serialized.size())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n%s", path.c_str(), serialized.c_str());
    return 0;
}
