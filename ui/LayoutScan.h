#pragma once
// A layout file's elements as written, read without building any control: what a family's
// device side needs of its page's layout (key counts, flags in user data) before the page
// exists. Includes are not followed; names compare as the toolkit's do, without case.

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class LayoutScan {
public:
    // Reads the skin file (a path as CDialogBuilder::Create takes it); an unreadable or broken
    // file scans as empty.
    explicit LayoutScan(std::string_view skinFile);
    ~LayoutScan();
    LayoutScan(const LayoutScan&) = delete;
    LayoutScan& operator=(const LayoutScan&) = delete;

    bool has(std::string_view name) const;
    // The attribute of the element named `name`; "" when either is missing.
    std::string attribute(std::string_view name, std::string_view attribute) const;
    // The element children of the element named `name`; 0 when it is missing.
    int childCount(std::string_view name) const;
    // False only when the element says visible="false" (a missing element is not visible).
    bool visible(std::string_view name) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

}  // namespace ui
