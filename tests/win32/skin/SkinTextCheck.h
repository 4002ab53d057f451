#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace skincheck {

// A text that a user of some language would not read whole: glyphs its face lacks, or more
// width or height than its control gives it.
struct TextFinding {
    std::string layout;    // skin-relative file
    std::string control;   // skin name, or the path to an unnamed control
    std::string language;  // language file
    int scale = 100;       // display scale in percent
    std::string text;      // the shown text
    std::string problem;   // "missing glyphs ...", "too wide", "too tall", "face ..."
    int needed = 0;        // pixels (width or height, as the problem says)
    int available = 0;
};

struct TextCheckOptions {
    std::filesystem::path skin;          // the folder holding XML\ and Languages\ .
    std::vector<std::string> layouts;    // skin-relative; empty: every layout in XML\ .
    std::vector<std::string> languages;  // file names; empty: every file in Languages\ .
    std::vector<int> scales{100, 150};
    // The layout whose language options name each language's font.
    std::string mainLayout = "XML\\main_frame.xml";
    // Loaded before each language, as the program starts in it (ids a file lacks keep it).
    std::string baseLanguage = "English.xml";
};

struct TextCheckReport {
    std::vector<TextFinding> findings;
    std::vector<std::string> errors;  // layouts or languages that could not be read
    int layouts = 0;
    int languages = 0;
    long texts = 0;  // text placements checked
};

// Builds every layout in every language at every scale with the program's own toolkit and
// the real fonts of this system, applies the language's font choice as the program does, and
// checks each control with text on every tab and with each hidden control shown.
TextCheckReport checkSkinTexts(const TextCheckOptions& options);

// One line: layout, control, language, scale, text, problem, needed and available pixels.
std::string describe(const TextFinding& finding);

}  // namespace skincheck
