/*
 * Turns XML layouts into control trees. A Window root passes its attributes to the manager, and
 * resource elements (Font, Default) update the manager. The first control element becomes the
 * result, and its children are built recursively. Each control receives the manager's default
 * attribute list before its own attributes. Include either pulls resources from another file or
 * builds that file as a nested subtree. Errors travel in m_error and end up in the returned
 * BuildResult.
 */
#include "ui/DialogBuilder.h"

#include <functional>
#include <pugixml.hpp>
#include <unordered_map>

#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/GifAnim.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/PaintManager.h"
#include "ui/Slider.h"
#include "ui/TreeView.h"
#include "ui/XmlFile.h"

namespace ui {
namespace {

// Layouts nest through <Include> and containers; anything deeper is a broken skin.
constexpr int kMaxDepth = 256;
// Limits chains of included files, separately from element nesting.
constexpr int kMaxIncludeDepth = 8;

// Image counts as a resource so it is never built as a control, though ApplyResources acts only on
// Font and Default.
bool IsResourceTag(std::string_view tag) {
    return EqualsIgnoreCase(tag, "Font") || EqualsIgnoreCase(tag, "Default") ||
           EqualsIgnoreCase(tag, "Image");
}

}  // namespace

CControlUI* CDialogBuilder::CreateBuiltin(std::string_view tag) {
    using Factory = std::function<CControlUI*()>;
    // Built once on first use. The lookup lowercases the tag, so "VerticalLayout" and
    // "verticallayout" both match. An unknown tag gives null so the caller can ask the callback.
    static const std::unordered_map<std::string, Factory> factories = {
        {"control", [] { return new CControlUI; }},
        {"container", [] { return new CContainerUI; }},
        {"verticallayout", [] { return new CVerticalLayoutUI; }},
        {"horizontallayout", [] { return new CHorizontalLayoutUI; }},
        {"tablayout", [] { return new CTabLayoutUI; }},
        {"label", [] { return new CLabelUI; }},
        {"text", [] { return new CTextUI; }},
        {"button", [] { return new CButtonUI; }},
        {"option", [] { return new COptionUI; }},
        {"checkbox", [] { return new CCheckBoxUI; }},
        {"edit", [] { return new CEditUI; }},
        {"combo", [] { return new CComboUI; }},
        {"progress", [] { return new CProgressUI; }},
        {"slider", [] { return new CSliderUI; }},
        {"list", [] { return new CListUI; }},
        {"listlabelelement", [] { return new CListLabelElementUI; }},
        {"treeview", [] { return new CTreeViewUI; }},
        {"treenode", [] { return new CTreeNodeUI; }},
        {"gifanim", [] { return new CGifAnimUI; }},
    };
    auto it = factories.find(ToLower(tag));
    return it == factories.end() ? nullptr : it->second();
}

BuildResult CDialogBuilder::Create(std::string_view skinFile, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager) {
    // Relative skin names are resolved through the manager before reading.
    return CreateFromFile(CPaintManagerUI::ResolveSkinPath(skinFile), callback, manager);
}

BuildResult CDialogBuilder::CreateFromFile(const std::filesystem::path& file,
                                           IDialogBuilderCallback* callback, CPaintManagerUI* manager) {
    std::string content;
    // Read errors are returned as the reader gives them. Build errors get the file path in front.
    if (LoadResult r = ReadXmlFile(file, content); !r)
        return {nullptr, r.error};
    BuildResult result = CreateFromXml(content, callback, manager);
    if (!result)
        result.error = file.string() + ": " + result.error;
    return result;
}

BuildResult CDialogBuilder::CreateFromXml(std::string_view xml, IDialogBuilderCallback* callback,
                                          CPaintManagerUI* manager) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return {nullptr, DescribeParseError(xml, parsed)};
    return BuildDocument(doc.document_element(), callback, manager);
}

BuildResult CDialogBuilder::BuildDocument(const pugi::xml_node& root, IDialogBuilderCallback* callback,
                                          CPaintManagerUI* manager) {
    // Cleared so a reused builder does not report an earlier document's error.
    m_error.clear();
    if (!root)
        return {nullptr, "the layout has no root element"};
    // A root other than Window is itself the control, built at depth 0, with no window attributes.
    if (!EqualsIgnoreCase(root.name(), "Window")) {
        CControlUI* control = BuildControl(root, callback, manager, 0);
        if (!control)
            return {nullptr, m_error.empty() ? "the root element is not a control" : m_error};
        return {control, {}};
    }
    // size, caption and mininfo are parsed here; any other attribute is passed on as a window
    // attribute.
    if (manager) {
        for (pugi::xml_attribute a : root.attributes()) {
            std::string_view name = a.name(), value = a.value();
            if (name == "size")
                manager->SetInitSize(ParseSize(value));
            else if (name == "caption")
                manager->SetCaptionRect(ParseRect(value));
            else if (name == "mininfo")
                manager->SetMinInfo(ParseSize(value));
            else
                manager->SetWindowAttribute(name, value);
        }
    }
    CControlUI* first = nullptr;
    // Only the first control element becomes the root; later ones are skipped. Include is honoured
    // only before that control, while Font and Default apply anywhere.
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsResourceTag(child.name())) {
            ApplyResources(child, manager);
        } else if (EqualsIgnoreCase(child.name(), "Include") && !first) {
            IncludeResources(child.attribute("source").as_string(), manager);
        } else if (!first) {
            first = BuildControl(child, callback, manager, 1);
        }
    }
    // Built after a language was chosen, the window takes its face like the open ones did.
    if (manager && !CPaintManagerUI::GetLanguageFace().empty())
        manager->Fonts().ApplyLanguageFace(CPaintManagerUI::GetLanguageFace(),
                                           CPaintManagerUI::GetLanguageFaceKeep());
    if (!first)
        return {nullptr, m_error.empty() ? "the layout has no control" : m_error};
    return {first, {}};
}

void CDialogBuilder::ApplyResources(const pugi::xml_node& node, CPaintManagerUI* manager) {
    if (!manager)
        return;
    std::string_view tag = node.name();
    if (EqualsIgnoreCase(tag, "Font")) {
        FontDesc font;
        // Defaults to Tahoma at size 12. Without an id the font takes index Count(). An id that
        // does not parse becomes -1 and is not stored, but can still become the default font.
        font.face = node.attribute("name").as_string("Tahoma");
        font.size = ParseInt(node.attribute("size").as_string(), 12);
        font.bold = ParseBool(node.attribute("bold").as_string());
        font.underline = ParseBool(node.attribute("underline").as_string());
        font.italic = ParseBool(node.attribute("italic").as_string());
        int id =
            node.attribute("id") ? ParseInt(node.attribute("id").as_string(), -1) : manager->Fonts().Count();
        if (id >= 0)
            manager->Fonts().Set(id, font);
        if (ParseBool(node.attribute("default").as_string()))
            manager->Fonts().SetDefault(font);
    } else if (EqualsIgnoreCase(tag, "Default")) {
        const char* name = node.attribute("name").as_string();
        // A Default element without a name is ignored.
        if (*name)
            manager->AddDefaultAttributeList(name, node.attribute("value").as_string());
    }
}

CControlUI* CDialogBuilder::BuildControl(const pugi::xml_node& node, IDialogBuilderCallback* callback,
                                         CPaintManagerUI* manager, int depth) {
    // Stops runaway nesting with an error that the caller reports.
    if (depth > kMaxDepth) {
        m_error = "the layout nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return nullptr;
    }
    std::string_view tag = node.name();
    CControlUI* control = CreateBuiltin(tag);
    if (!control && callback)
        control = callback->CreateControl(tag);
    // An unknown tag is dropped together with its whole subtree, without setting an error.
    if (!control)
        return nullptr;
    if (manager) {
        // Defaults go first so that the element's own attributes override them.
        std::string defaults = manager->GetDefaultAttributeList(tag);
        if (!defaults.empty())
            control->ApplyAttributeList(defaults);
    }
    for (pugi::xml_attribute a : node.attributes())
        control->SetAttribute(a.name(), a.value());
    BuildChildren(node, control, callback, manager, depth + 1);
    return control;
}

void CDialogBuilder::BuildChildren(const pugi::xml_node& node, CControlUI* parent,
                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager, int depth) {
    // Resource and Include elements may appear inside any control.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsResourceTag(child.name())) {
            ApplyResources(child, manager);
            continue;
        }
        if (EqualsIgnoreCase(child.name(), "Include")) {
            Include(child, parent, callback, manager, depth);
            continue;
        }
        if (CControlUI* control = BuildControl(child, callback, manager, depth))
            AddChild(parent, control);
    }
}

void CDialogBuilder::AddChild(CControlUI* parent, CControlUI* child) {
    // Tree nodes take only tree-node children, through AddChildNode; other containers use Add.
    // Anything refused, or given to a parent that holds no children, is deleted so no built
    // control is left ownerless.
    if (auto* node = dynamic_cast<CTreeNodeUI*>(parent)) {
        if (auto* childNode = dynamic_cast<CTreeNodeUI*>(child); childNode && node->AddChildNode(childNode))
            return;
    } else if (auto* container = dynamic_cast<CContainerUI*>(parent)) {
        if (container->Add(child))
            return;
    }
    delete child;  // the parent cannot hold it (a label with children, a combo given a button)
}

void CDialogBuilder::IncludeResources(std::string_view skinFile, CPaintManagerUI* manager) {
    // A per-thread counter shared by the recursive calls. Past 8 levels, or without a manager, the
    // file is silently skipped. Only resources and further Includes are read, and controls are
    // ignored.
    static thread_local int includeDepth = 0;
    if (includeDepth >= kMaxIncludeDepth || !manager)
        return;
    std::string content;
    if (!ReadXmlFile(CPaintManagerUI::ResolveSkinPath(skinFile), content))
        return;
    pugi::xml_document doc;
    if (!doc.load_buffer(content.data(), content.size()))
        return;
    ++includeDepth;
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsResourceTag(child.name()))
            ApplyResources(child, manager);
        else if (EqualsIgnoreCase(child.name(), "Include"))
            IncludeResources(child.attribute("source").as_string(), manager);
    }
    --includeDepth;
}

bool CDialogBuilder::Include(const pugi::xml_node& node, CControlUI* parent, IDialogBuilderCallback* callback,
                             CPaintManagerUI* manager, int depth) {
    static thread_local int includeDepth = 0;
    if (includeDepth >= kMaxIncludeDepth)
        return false;
    // The file is built `count` times, clamped to 1..100, so "0" builds it once and "500" builds
    // it 100 times. Each copy comes from a fresh builder and is added to the parent.
    int count = std::clamp(ParseInt(node.attribute("count").as_string(), 1), 1, 100);
    std::string source = node.attribute("source").as_string();
    for (int i = 0; i < count; ++i) {
        // Nested Includes inside the built file pass through here again, so the counter limits
        // their depth.
        ++includeDepth;
        CDialogBuilder nested;
        BuildResult built = nested.Create(source, callback, manager);
        --includeDepth;
        // The first failure stops the loop; copies already added stay in the parent.
        if (!built)
            return false;
        AddChild(parent, built.root);
    }
    (void)depth;
    return true;
}

}  // namespace ui
