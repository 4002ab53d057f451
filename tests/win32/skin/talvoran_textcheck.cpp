// Checks every shipped layout in every language at 100 % and 150 %: each text's face has its
// glyphs and the text fits its control. Prints one line per problem and a summary; exits 1
// when anything fails.
//
//   talvoran_textcheck.exe [--skin DIR] [--layout XML\name.xml]... [--language File.xml]...
//                          [--scale N]...
// Defaults: the skin beside the program (res\Skin), every layout, language and 100 and 150 %.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/win32/skin/SkinTextCheck.h"
#include "ui/win32/WinApi.h"

namespace {

std::filesystem::path programFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    skincheck::TextCheckOptions options;
    options.skin = programFolder() / "res" / "Skin";
    bool scalesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--skin") {
            options.skin = value;
        } else if (arg == "--layout") {
            options.layouts.push_back(value);
        } else if (arg == "--language") {
            options.languages.push_back(value);
        } else if (arg == "--scale") {
            if (!scalesGiven)
                options.scales.clear();
            scalesGiven = true;
            options.scales.push_back(std::atoi(value.c_str()));
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    const skincheck::TextCheckReport report = skincheck::checkSkinTexts(options);
    for (const std::string& error : report.errors)
        std::printf("ERROR %s\n", error.c_str());
    for (const skincheck::TextFinding& finding : report.findings)
        std::printf("FAIL %s\n", skincheck::describe(finding).c_str());
    std::printf("%ld texts in %d layouts x %d languages x %zu scales: %zu problems, %zu unreadable files\n",
                report.texts, report.layouts, report.languages, options.scales.size(), report.findings.size(),
                report.errors.size());
    const bool ok = report.findings.empty() && report.errors.empty() && report.texts > 0;
    return ok ? 0 : 1;
}
