/*
 * Swaps a page's content for an error label. It hides every existing child and adds a padded,
 * word-wrapping label with the given name. The label's text is a "%{textId}" reference followed,
 * on the next line, by the error. A pointer to the new label is returned.
 */
#include "ui/LayoutNotice.h"

#include "ui/Container.h"
#include "ui/Label.h"

namespace ui {

CLabelUI* ShowLayoutNotice(CContainerUI& page, const std::string& name, std::string_view textId,
                           const std::string& error) {
    for (int i = 0; i < page.GetCount(); ++i)
        page.GetItemAt(i)->SetVisible(false);
    auto* notice = new CLabelUI;
    notice->SetName(name);
    notice->SetAttribute("wordbreak", "true");
    notice->SetAttribute("textpadding", "20,20,20,20");
    notice->SetAttribute("textcolor", "#FFE6E8EB");  // the pages' text on their dark ground
    notice->SetText("%{" + std::string(textId) + "}\n" + error);
    page.Add(notice);
    return notice;
}

}  // namespace ui
