// Flips the simulators' switches from outside the program:
//   talvoran_simctl <family> present 0|1
//   talvoran_simctl <family> blank
//   talvoran_simctl <family> press dpi|profile
//   talvoran_simctl <family> latency <ms>
//   talvoran_simctl <family> restart <ms>
//   talvoran_simctl <family> fail-call <n>        (0: off)
//   talvoran_simctl <family> unplug-call <n>      (unplugged as the n-th call goes out; 0: off)
//   talvoran_simctl <family> fail-export <name>   ("-": off)
//   talvoran_simctl <family> hang-export <name>   (every call of it never returns; "-": off)
//   talvoran_simctl <family> variant <n>
//   talvoran_simctl <family> overlaps             (calls made while another thread was inside)
//   talvoran_simctl all overlaps                  (each family's count and the sum)
//   talvoran_simctl <family> show
// <family> is K30, M20, M20_Driver, M41, M43 or M72. The switches go to the control file in
// the state folder (TALVORAN_SIM_STATE overrides it), which a loaded library re-reads.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/ControlState.h"
#include "sim/StateFolder.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: talvoran_simctl <K30|M20|M20_Driver|M41|M43|M72> "
        "present 0|1 | blank | press dpi|profile | latency <ms> | restart <ms> | "
        "fail-call <n> | unplug-call <n> | fail-export <name|-> | hang-export <name|-> | variant <n> | "
        "overlaps | show\n");
    return 2;
}

bool parseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

// The overlap count a family's library saved; 0 when it saved none.
long overlapCount(const std::string& folder, const std::string& family) {
    std::vector<unsigned char> text;
    if (!sim::readWholeFile(sim::overlapFilePath(folder, family), text))
        return 0;
    return std::strtol(std::string(text.begin(), text.end()).c_str(), nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string family = argv[1];
    const std::string command = argv[2];
    const std::vector<std::string> known = {"K30", "M20", "M20_Driver", "M41", "M43", "M72"};
    if (family == "all" && command == "overlaps") {
        const std::string folder = sim::stateFolder();
        long total = 0;
        for (const std::string& code : known) {
            const long count = folder.empty() ? 0 : overlapCount(folder, code);
            std::printf("%s %ld\n", code.c_str(), count);
            total += count;
        }
        std::printf("overlapping calls: %ld\n", total);
        return 0;
    }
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
    if (command == "overlaps") {
        std::printf("%ld\n", overlapCount(folder, family));
        return 0;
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
    } else if (command == "hang-export" && argc > 3) {
        state.hangExport = std::strcmp(argv[3], "-") == 0 ? std::string() : std::string(argv[3]);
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
