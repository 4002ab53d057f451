// The shipped key dialog and fire editor layouts build and carry every control the code
// looks up, and every text id they use exists in every language file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "screens/keyedit/FireKeyEditTraits.h"
#include "screens/keyedit/MouseKeyEdit.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// Fixture for the layout checks. Layout files in these tests are resolved against the skin
// directory that SetUp installs before each test.
class KeyEditSkinTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override { ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR); }
    // Reads a whole file into a string. If the file cannot be opened, the result is empty, so
    // every id lookup against it fails.
    static std::string fileText(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Each key-dialog family, M20_Driver included, builds its layout in a 700×520 window. A build
// failure stops that test and prints the builder's error.
TEST_F(KeyEditSkinTest, EveryKeyDialogLayoutHasItsControls) {
    for (Family family : {Family::M72, Family::M41, Family::M43, Family::M20, Family::M20_Driver}) {
        const KeyEditTraits& traits = keyEditTraits(family);
        testing_support::TestWindow w(std::string(traits.layoutFile));
        ASSERT_TRUE(w.Create(nullptr, "T", ui::kStyleVisible, {0, 0, 700, 520})) << w.GetBuildError();
        // The names come from the dialog's own list of required controls, so a control the dialog
        // code looks up but the layout lacks is reported with its layout file.
        for (const std::string& name : MouseKeyEdit::requiredControls(traits))
            EXPECT_NE(w.GetPaintManager().FindControl(name), nullptr) << traits.layoutFile << ": " << name;
    }
}

// M20_Driver has no fire editor here. Each layout is built into a bare paint manager, with no
// window.
TEST_F(KeyEditSkinTest, EveryFireEditorLayoutHasTheControlsOfItsThreeStages) {
    for (Family family : {Family::M72, Family::M41, Family::M43, Family::M20}) {
        const FireKeyEditTraits& traits = fireKeyEditTraits(family);
        ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR);
        ui::CPaintManagerUI pm;
        ui::CDialogBuilder builder;
        ui::BuildResult built = builder.Create(traits.layoutFile, nullptr, &pm);
        ASSERT_TRUE(built) << traits.layoutFile << ": " << built.error;
        // The built root must be attached to the manager before FindControl can search it.
        pm.AttachDialog(built.root);
        // A multi-stage editor repeats every field for stages 1 to 3. A non-M20 multi-stage layout
        // therefore needs 3 × 7 = 21 field controls.
        const int stages = traits.multiStage ? 3 : 1;
        // M20 layouts use axis, offset, delay and stop fields. The others use X, Y, corrections
        // and time. Count and Colour appear in both sets.
        const std::vector<FireField> fields =
            traits.m20
                ? std::vector<FireField>{FireField::Count, FireField::YAxis,  FireField::YOffset,
                                         FireField::Delay, FireField::Colour, FireField::Stop}
                : std::vector<FireField>{FireField::Count,       FireField::X,           FireField::Y,
                                         FireField::XCorrection, FireField::YCorrection, FireField::Time,
                                         FireField::Colour};
        for (int stage = 1; stage <= stages; ++stage)
            for (FireField f : fields)
                EXPECT_NE(pm.FindControl(fireControlName(traits, f, stage)), nullptr)
                    << traits.layoutFile << ": " << fireControlName(traits, f, stage);
        // Gun button names are the shared base name plus the family's suffix.
        for (std::string_view gun : kGunButtons)
            EXPECT_NE(pm.FindControl(std::string(gun) + std::string(traits.suffix)), nullptr) << gun;
        // Only stages 2 and 3 have a stage control to look for.
        if (traits.multiStage) {
            for (int stage : {2, 3})
                EXPECT_NE(pm.FindControl("fire_stage" + std::to_string(stage) + std::string(traits.suffix)),
                          nullptr);
        }
    }
}

TEST_F(KeyEditSkinTest, TextIdsOfTheLayoutsExistInEveryLanguage) {
    const std::filesystem::path dir(TALVORAN_SKIN_DIR);
    std::set<std::string> used;
    // Captures the id inside a reference of the form %{*NNN}, with exactly three digits. For
    // example, "%{*450}" yields "*450".
    const std::regex ref(R"(%\{(\*\d{3})\})");
    for (const auto& entry : std::filesystem::directory_iterator(dir / "XML")) {
        const std::string name = entry.path().filename().string();
        // Only the key dialog and fire editor layouts contribute ids.
        if (!name.starts_with("KeyEdit_") && !name.starts_with("FireKeyEdit_"))
            continue;
        const std::string xml = fileText(entry.path());
        for (std::sregex_iterator it(xml.begin(), xml.end(), ref), end; it != end; ++it)
            used.insert((*it)[1]);
    }
    used.insert("*450");  // the refusal of a macro too large for the device
    ASSERT_FALSE(used.empty());
    // Each language file must contain the literal text id="*NNN". This is a substring search, not
    // an XML parse, so single-quoted or spaced attributes would not match.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Languages")) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string xml = fileText(entry.path());
        for (const std::string& id : used)
            EXPECT_NE(xml.find("id=\"" + id + "\""), std::string::npos)
                << entry.path().filename() << " lacks " << id;
    }
}

}  // namespace
