/*
 * Keeps one process-wide language service and loads language files into the toolkit's global text
 * table.
 */
#include "app/LanguageService.h"

#include "ui/PaintManager.h"
#include "ui/TextTable.h"

LanguageService& LanguageService::Obtain(std::string_view fileName) {
    // The static initialiser runs only once, so only the first caller's fileName is loaded here;
    // later names need an explicit Load.
    static LanguageService* service = [&] {
        auto* created = new LanguageService;
        created->Load(fileName);
        return created;
    }();
    return *service;
}

bool LanguageService::Load(std::string_view fileName) {
    // The name comes from the skin; keep it inside the language folder.
    if (fileName.empty() || fileName.find("..") != std::string_view::npos)
        return false;
    std::string relative = "Languages\\" + std::string(fileName);
    return static_cast<bool>(
        ui::TextTable::Global().LoadFile(ui::CPaintManagerUI::ResolveSkinPath(relative)));
}
