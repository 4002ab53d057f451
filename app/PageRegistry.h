#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "device/FamilyRegistry.h"
#include "sessions/core/FamilyDevice.h"
#include "ui/Control.h"

class MainFrame;

// A family page as the main window builds it when it is first shown: the control that goes
// into the tree (owned by the toolkit) and the page as a view of its family's device side.
struct CreatedPage {
    ui::CControlUI* control = nullptr;
    sessions::FamilyView* page = nullptr;
};
using PageFactory = std::function<CreatedPage(MainFrame& frame)>;
// The family's device side, made as the main window's layout names the family (no controls).
using DeviceFactory = std::function<std::unique_ptr<sessions::FamilyDevice>(MainFrame& frame)>;

// Each family registers the layout tag that places its page, its familyInfo(family).pageTag
// ("MousePageM72"), with its device side and its page; a tag whose family is not registered
// creates nothing. Tags compare without regard to case.
void RegisterPage(std::string_view tag, Family family, PageFactory page, DeviceFactory device);
void UnregisterPage(std::string_view tag);

struct PageRegistration {
    Family family;
    PageFactory page;
    DeviceFactory device;
};
// The registration of `tag`, or nullptr.
const PageRegistration* FindPage(std::string_view tag);

// Family pages built by this process so far (a page never shown is never built).
int builtPageCount();
// Counts one more built page (the main window, as it builds one).
void countBuiltPage();
