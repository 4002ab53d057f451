#pragma once
// A private copy of a skin folder, made the toolkit's resource folder, so that a test may
// damage a layout without touching the shipped files.
#include <filesystem>
#include <string_view>

#include "tests/support/TempFolder.h"
#include "ui/PaintManager.h"

namespace testing_support {

class SkinCopy {
public:
    explicit SkinCopy(const std::filesystem::path& skin) {
        std::filesystem::copy(skin, m_folder.path(), std::filesystem::copy_options::recursive);
        ui::CPaintManagerUI::SetResourcePath(m_folder.path());
    }
    std::filesystem::path layout(std::string_view file) const { return m_folder / "XML" / file; }

private:
    TempFolder m_folder;
};

}  // namespace testing_support
