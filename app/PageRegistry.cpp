/*
 * Keeps the family page registrations in one process-wide map keyed by the lower-cased tag, so
 * registering a tag again replaces its entry, and counts built pages atomically.
 */
#include "app/PageRegistry.h"

#include <atomic>
#include <map>
#include <string>

#include "ui/PaintManager.h"

namespace {

// A function-local static, made on first use, so registrations made during static initialisation
// still find the map ready.
std::map<std::string, PageRegistration>& registry() {
    static std::map<std::string, PageRegistration> pages;
    return pages;
}

std::atomic<int> g_builtPages{0};

}  // namespace

void RegisterPage(std::string_view tag, Family family, PageFactory page, DeviceFactory device) {
    registry()[ui::ToLower(tag)] = {family, std::move(page), std::move(device)};
}

void UnregisterPage(std::string_view tag) {
    registry().erase(ui::ToLower(tag));
}

const PageRegistration* FindPage(std::string_view tag) {
    auto it = registry().find(ui::ToLower(tag));
    return it == registry().end() ? nullptr : &it->second;
}

int builtPageCount() {
    return g_builtPages.load();
}

void countBuiltPage() {
    ++g_builtPages;
}
