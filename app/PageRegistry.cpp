#include "app/PageRegistry.h"

#include <map>
#include <string>

#include "ui/PaintManager.h"

namespace {

std::map<std::string, PageRegistration>& registry() {
    static std::map<std::string, PageRegistration> pages;
    return pages;
}

}  // namespace

void RegisterPage(std::string_view tag, Family family, PageFactory factory) {
    registry()[ui::ToLower(tag)] = {family, std::move(factory)};
}

void UnregisterPage(std::string_view tag) {
    registry().erase(ui::ToLower(tag));
}

const PageRegistration* FindPage(std::string_view tag) {
    auto it = registry().find(ui::ToLower(tag));
    return it == registry().end() ? nullptr : &it->second;
}
