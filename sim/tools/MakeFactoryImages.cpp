// Writes the factory configuration files of every family into one folder:
//   make_factory_images <folder>
// Run by the build so that the files lie beside the program.

#include <cstdio>
#include <fstream>
#include <string>

#include "sim/Presets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    for (const Family family : kAllFamilies) {
        for (int preset = 1; preset <= sim::kPresetCount; ++preset) {
            const std::string name = sim::factoryFileName(family, preset);
            if (name.empty())
                continue;
            const sim::Bytes image = sim::factoryImage(family, preset);
            std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(image.data()),
                       static_cast<std::streamsize>(image.size()));
            if (!file) {
                std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d factory files written to %s\n", written, folder.c_str());
    return 0;
}
