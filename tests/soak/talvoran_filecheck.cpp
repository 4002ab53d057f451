// Checks what the program wrote during a soak run (tools/soak.sh), after it was closed:
//
//   talvoran_filecheck FILE...              each file the program wrote
//   talvoran_filecheck --image CODE FILE    a simulator's image
//   talvoran_filecheck --chosen FILE        a file named in a file dialog: a configuration
//                                           image or macro records
//
// One line per file: "ok", "DAMAGED" or "unchecked", the file and what was found. Exit code 0
// when nothing is damaged, 1 otherwise, 2 for a bad command line.
#include <cstdio>
#include <string>

#include "tests/soak/WrittenFiles.h"

int main(int argc, char** argv) {
    int damaged = 0;
    for (int i = 1; i < argc; ++i) {
        soak::FileVerdict verdict;
        std::string file = argv[i];
        if (file == "--image") {
            if (i + 2 >= argc)
                return 2;
            const std::string code = argv[++i];
            file = argv[++i];
            verdict = soak::checkSimulatorImage(file, code);
        } else if (file == "--chosen") {
            if (i + 1 >= argc)
                return 2;
            file = argv[++i];
            verdict = soak::checkChosenFile(file);
        } else {
            verdict = soak::checkWrittenFile(file);
        }
        damaged += verdict.damaged ? 1 : 0;
        std::printf("%s\t%s\t%s\n",
                    !verdict.known    ? "unchecked"
                    : verdict.damaged ? "DAMAGED"
                                      : "ok",
                    file.c_str(), verdict.detail.c_str());
    }
    return damaged ? 1 : 0;
}
