#pragma once
#include <functional>
#include <string_view>

#include "app/DevicePage.h"
#include "device/FamilyRegistry.h"
#include "ui/Control.h"

class MainFrame;

// A family page as the main window's layout creates it: the control that goes into the
// tree (owned by the toolkit) and the page operations the main window calls.
struct CreatedPage {
    ui::CControlUI* control = nullptr;
    IDevicePage* page = nullptr;
};
using PageFactory = std::function<CreatedPage(MainFrame& frame)>;

// Each family page registers the layout tag that creates it, its familyInfo(family).pageTag
// ("MousePageM72"); a tag whose page is not registered creates nothing. Tags compare without
// regard to case.
void RegisterPage(std::string_view tag, Family family, PageFactory factory);
void UnregisterPage(std::string_view tag);

struct PageRegistration {
    Family family;
    PageFactory factory;
};
// The registration of `tag`, or nullptr.
const PageRegistration* FindPage(std::string_view tag);
