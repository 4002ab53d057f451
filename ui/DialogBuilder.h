#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "ui/Control.h"

namespace pugi {
class xml_node;
}

namespace ui {

class CPaintManagerUI;

// Asked by the builder for every tag it does not know; returning nullptr skips the tag
// and everything inside it.
class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI* CreateControl(std::string_view tag) = 0;
};

// The outcome of building a layout: the root control (owned by the caller until it is
// attached to a window or added to a container), or a message saying what is wrong.
struct BuildResult {
    CControlUI* root = nullptr;
    std::string error;
    explicit operator bool() const { return root != nullptr; }
};

// Builds a control tree from an XML layout.
//
// The root element is usually <Window>, whose attributes (size, caption, mininfo, ...) go
// to the paint manager, and whose <Font>, <Default> and <Include> children set up fonts,
// default attribute lists and nested layout files (an <Include> before the first control
// takes the fonts and default lists of another layout file, so windows share one style). The first control element is the root.
// Every control first takes the default attribute list of its tag, then its own
// attributes in document order; unknown attributes are ignored.
class CDialogBuilder {
public:
    // `skinFile` is relative to the resource path ("XML\MessageBox.xml").
    BuildResult Create(std::string_view skinFile, IDialogBuilderCallback* callback, CPaintManagerUI* manager);
    BuildResult CreateFromFile(const std::filesystem::path& file, IDialogBuilderCallback* callback,
                               CPaintManagerUI* manager);
    BuildResult CreateFromXml(std::string_view xml, IDialogBuilderCallback* callback,
                              CPaintManagerUI* manager);

    // The built-in control for a tag, or nullptr for a tag the toolkit does not know.
    static CControlUI* CreateBuiltin(std::string_view tag);

private:
    BuildResult BuildDocument(const pugi::xml_node& root, IDialogBuilderCallback* callback,
                              CPaintManagerUI* manager);
    CControlUI* BuildControl(const pugi::xml_node& node, IDialogBuilderCallback* callback,
                             CPaintManagerUI* manager, int depth);
    void BuildChildren(const pugi::xml_node& node, CControlUI* parent, IDialogBuilderCallback* callback,
                       CPaintManagerUI* manager, int depth);
    void AddChild(CControlUI* parent, CControlUI* child);
    void ApplyResources(const pugi::xml_node& node, CPaintManagerUI* manager);
    // A window-level <Include> shares fonts and default attribute lists between layouts.
    void IncludeResources(std::string_view skinFile, CPaintManagerUI* manager);
    bool Include(const pugi::xml_node& node, CControlUI* parent, IDialogBuilderCallback* callback,
                 CPaintManagerUI* manager, int depth);

    std::string m_error;
};

}  // namespace ui
