/*
 * Builds skin layouts headlessly with the program's own toolkit and checks every shown text
 * against the system's real GDI fonts, reporting faces that are not stock, glyphs the face lacks,
 * and text wider or taller than its control. checkSkinTexts saves the paint manager's process-wide
 * resource path, scale and language face, loads each language over the base one and, for each
 * scale, runs checkLayout on every layout before restoring those globals. checkLayout builds a
 * layout, applies the language's font, lays it out at the page or window size, and hands the root
 * to a Checker, then each tab page and hidden control in turn. Checker turns each control into
 * text placements, measures them in a memory DC and files findings, de-duplicated per layout run.
 */
#include "ui/win32/WinApi.h"

#include "tests/win32/skin/SkinTextCheck.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/PaintManager.h"
#include "ui/TextMarkup.h"
#include "ui/TextTable.h"
#include "ui/win32/FontCache.h"
#include "ui/win32/GdiCanvas.h"
#include "ui/win32/GdiHandle.h"
#include "ui/win32/Utf16.h"

namespace skincheck {
namespace {

// Faces every stock Windows 10 and 11 installs; the skin may name no other, since the
// program ships no fonts.
const std::set<std::string> kStockFaces = {
    "Arial",           "Calibri",  "Consolas", "Courier New",     "Leelawadee UI", "Microsoft JhengHei",
    "Microsoft YaHei", "Segoe UI", "Tahoma",   "Times New Roman", "Verdana",       "SimSun",
};

// Lays windows out without showing them: text is measured with the real fonts.
class CheckHost final : public ui::IPaintHost {
public:
    // m_metrics is given m_fonts, so the real font cache measures every text the layout asks
    // about.
    explicit CheckHost(ui::CPaintManagerUI& manager) : m_metrics(manager, m_fonts) {}
    // Nothing is shown, so painting, timers, capture and drop-downs are ignored; only Metrics
    // feeds real data back into layout.
    void Invalidate(const ui::Rect&) override {}
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    void SetCapture(bool) override {}
    void WakeForNotifications() override {}
    void ShowDropDown(ui::CComboUI*) override {}
    std::string GetClipboardText() override { return {}; }
    ui::ITextMetrics& Metrics() override { return m_metrics; }
    std::vector<unsigned> GetImageFrameDelays(const std::string&) override { return {}; }
    ui::win32::FontCache& Fonts() { return m_fonts; }

private:
    // Must stay declared before m_metrics, which is constructed with a reference to it.
    ui::win32::FontCache m_fonts;
    ui::win32::GdiMetrics m_metrics;
};

// Pages and panels that the program makes from its own tags become plain containers, so
// whatever the layout writes inside them is still checked.
class PlainContainers final : public ui::IDialogBuilderCallback {
public:
    // Every tag the builder hands to this callback becomes a new empty container whose children
    // still get built and checked.
    ui::CControlUI* CreateControl(std::string_view) override { return new ui::CContainerUI; }
};

// What the language options of the main layout choose: file name -> the option's font, and
// the fonts that draw the language names.
struct LanguageFonts {
    // Keyed by each option's user data, the language file name it stands for, such as the names
    // filesIn returns.
    std::map<std::string, ui::FontDesc> byFile;
    // Font ids passed to ApplyLanguageFace as the ones to leave alone, so each language name keeps
    // its own face.
    std::set<int> keep;
};

// The main layout is built but never laid out; only names, user data and font ids are read, and a
// failed build gives empty maps, so no language gets a font of its own.
LanguageFonts readLanguageFonts(const std::string& mainLayout) {
    LanguageFonts result;
    ui::CPaintManagerUI manager;
    ui::CDialogBuilder builder;
    PlainContainers plain;
    ui::BuildResult built = builder.Create(mainLayout, &plain, &manager);
    if (!built)
        return result;
    manager.AttachDialog(built.root);
    auto* options = dynamic_cast<ui::CContainerUI*>(manager.FindControl("language_option"));
    // With N children under language_option, the labels language_1 to language_N are looked up; a
    // missing or non-label one is skipped.
    for (int i = 0; options && i < options->GetCount(); ++i) {
        auto* option = dynamic_cast<ui::CLabelUI*>(manager.FindControl("language_" + std::to_string(i + 1)));
        if (!option)
            continue;
        result.byFile[option->GetUserData()] = manager.Fonts().Get(option->GetFont());
        result.keep.insert(option->GetFont());
    }
    return result;
}

// Where and how a control draws its text.
struct Placement {
    std::string text;
    ui::Rect rect;
    int font = -1;
    unsigned style = 0;
    bool ellipsisAllowed = false;
};

// A combo gives one placement per item that has text, a label gives one, any other control gives
// none.
std::vector<Placement> placementsOf(ui::CControlUI* control) {
    std::vector<Placement> out;
    if (auto* combo = dynamic_cast<ui::CComboUI*>(control)) {
        // The closed box shows whichever item is chosen, in the combo's font.
        ui::Rect rc = combo->GetPos().Deflated(combo->GetTextPadding());
        for (int i = 0; i < combo->GetCount(); ++i)
            if (ui::CControlUI* item = combo->GetItemAt(i); item && !item->GetText().empty())
                out.push_back({item->GetText(), rc, combo->GetShownFont(i), ui::kSingleLine, false});
        return out;
    }
    auto* label = dynamic_cast<ui::CLabelUI*>(control);
    if (!label || label->GetText().empty())
        return out;
    std::string text = label->IsShowHtml() ? ui::StripMarkup(label->GetText()) : label->GetText();
    if (auto* element = dynamic_cast<ui::CListElementUI*>(control); element && element->GetOwner()) {
        const ui::ListInfo& info = element->GetOwner()->GetListInfo();
        // A list element inside a list is inset twice, by the list's text padding scaled to the
        // current scale and then by its own, and falls back to the list's font when its own font
        // id is negative.
        ui::Rect rc = element->GetPos()
                          .Deflated(ui::Scale(info.textPadding, ui::CPaintManagerUI::GetScale()))
                          .Deflated(element->GetTextPadding());
        out.push_back({text, rc, element->GetFont() >= 0 ? element->GetFont() : info.font, info.textStyle,
                       element->IsEllipsisAllowed()});
        return out;
    }
    out.push_back({text, label->GetPos().Deflated(label->GetTextPadding()), label->GetFont(),
                   label->GetTextStyle(), label->IsEllipsisAllowed()});
    return out;
}

// A named control reports its name; otherwise each unnamed level up to the first named ancestor
// adds "/class[index]", e.g. "panel/<class>[0]/<class>[2]", and with no named ancestor the path
// starts with "/".
std::string controlName(ui::CControlUI* control) {
    if (!control->GetName().empty())
        return control->GetName();
    std::string path;
    for (ui::CControlUI* c = control; c; c = c->GetParent()) {
        if (!c->GetName().empty()) {
            path = c->GetName() + path;
            break;
        }
        int index = 0;
        if (auto* parent = dynamic_cast<ui::CContainerUI*>(c->GetParent()))
            index = parent->GetItemIndex(c);
        path = "/" + std::string(c->GetClass()) + "[" + std::to_string(index) + "]" + path;
    }
    return path;
}

// The part of the control's row that its ancestors show: a layout too narrow for its
// children cuts them off at its edge.
ui::Rect clipToAncestors(ui::CControlUI* control, ui::Rect rc) {
    for (ui::CControlUI* a = control->GetParent(); a; a = a->GetParent()) {
        if (dynamic_cast<ui::CComboUI*>(a))
            continue;
        rc.left = std::max(rc.left, a->GetPos().left);
        rc.right = std::min(rc.right, a->GetPos().right);
    }
    // Only left and right are clipped; when ancestors leave nothing, right is pulled up to left so
    // the width is 0 rather than negative, e.g. ancestor 100..150 and text 200..300 gives
    // 200..200.
    rc.right = std::max(rc.right, rc.left);
    return rc;
}

// Lists each UTF-16 unit that GetGlyphIndicesW marked 0xFFFF as " U+XXXX", once each and in
// first-seen order; control characters below 0x20 are not reported, since they are never drawn as
// glyphs.
std::string codePoints(const std::wstring& text, const std::vector<WORD>& glyphs) {
    std::string out;
    char buffer[16];
    for (size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] == 0xFFFF && text[i] >= 0x20) {
            snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(text[i]));
            if (out.find(buffer) == std::string::npos)
                out += buffer;
        }
    return out;
}

// One Checker serves one build of one layout in one language at one scale, and owns a memory DC
// compatible with the screen; copying is deleted because both copies would delete the same DC.
class Checker {
public:
    Checker(TextCheckReport& report, const std::string& layout, const std::string& language, int scale,
            CheckHost& host, ui::CPaintManagerUI& manager)
        : m_report(report),
          m_layout(layout),
          m_language(language),
          m_scale(scale),
          m_host(host),
          m_manager(manager),
          m_dc(CreateCompatibleDC(nullptr)) {}
    ~Checker() { DeleteDC(m_dc); }
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    // Checks `root` and its shown descendants as the window is laid out now.
    void checkTree(ui::CControlUI* root) {
        // A hidden control and everything under it are skipped; checkLayout shows them separately.
        if (!root->IsVisible())
            return;
        for (const Placement& p : placementsOf(root))
            checkText(root, p);
        // A combo's items were already covered by placementsOf, so its children are not visited
        // again.
        if (dynamic_cast<ui::CComboUI*>(root))
            return;
        if (auto* container = dynamic_cast<ui::CContainerUI*>(root))
            for (int i = 0; i < container->GetCount(); ++i)
                checkTree(container->GetItemAt(i));
    }

private:
    void add(ui::CControlUI* control, const std::string& text, std::string problem, int needed,
             int available) {
        TextFinding f{m_layout, controlName(control), m_language, m_scale,
                      text,     std::move(problem),   needed,     available};
        // The same control is checked again whenever checkLayout re-checks a subtree holding it,
        // so findings are keyed by layout, control, text and problem and filed once per Checker;
        // the next scale or language gets a new Checker and reports them again.
        std::string key = f.layout + '\n' + f.control + '\n' + f.text + '\n' + f.problem;
        if (m_seen.insert(key).second)
            m_report.findings.push_back(std::move(f));
    }

    void checkText(ui::CControlUI* control, const Placement& p) {
        // Counts every placement, including those that end up with no finding.
        ++m_report.texts;
        const ui::FontDesc& desc = m_manager.Fonts().Get(p.font);
        // The face is checked by the name the skin gives, before any GDI substitution.
        if (!kStockFaces.count(desc.face))
            add(control, p.text, "face \"" + desc.face + "\" is not on a stock Windows", 0, 0);
        ui::win32::SelectScope select(m_dc, m_host.Fonts().Get(m_manager.Fonts(), desc));
        std::wstring wide = ui::win32::Widen(p.text);
        std::vector<WORD> glyphs(wide.size());
        // Empty text and a GDI_ERROR result skip the glyph check, but the size checks still run.
        if (!wide.empty() && GetGlyphIndicesW(m_dc, wide.c_str(), static_cast<int>(wide.size()),
                                              glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR) {
            std::string missing = codePoints(wide, glyphs);
            if (!missing.empty()) {
                // GetTextFaceW gives the face GDI actually selected, which may differ from the
                // requested one after substitution.
                wchar_t drawn[LF_FACESIZE] = {};
                GetTextFaceW(m_dc, LF_FACESIZE, drawn);
                add(control, p.text,
                    "missing glyphs in \"" + desc.face + "\" (drawn as \"" + ui::win32::Narrow(drawn) +
                        "\"):" + missing,
                    0, 0);
            }
        }
        // Text allowed to end in an ellipsis may be cut, so only its face and glyphs are checked.
        if (p.ellipsisAllowed)
            return;
        ui::Rect rc = clipToAncestors(control, p.rect);
        int neededWidth = 0, neededHeight = 0;
        if (p.style & ui::kWordBreak) {
            // Wrapped text is measured at the clipped width, at least 1 px so DrawTextW has a
            // width to wrap at; it then mostly overflows in height, and in width only when one
            // word is wider than the box.
            RECT calc{0, 0, std::max(1, rc.Width()), 0};
            DrawTextW(m_dc, wide.c_str(), static_cast<int>(wide.size()), &calc,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            neededWidth = calc.right;
            neededHeight = calc.bottom;
        } else {
            SIZE size{};
            GetTextExtentPoint32W(m_dc, wide.c_str(), static_cast<int>(wide.size()), &size);
            neededWidth = size.cx;
            neededHeight = size.cy;
        }
        // Width is compared with the rectangle clipped by ancestors, e.g. text needing 96 px in a
        // control cut to 80 px gives "too wide" with 96 and 80.
        if (neededWidth > rc.Width())
            add(control, p.text, "too wide", neededWidth, rc.Width());
        // Height is compared with the unclipped rectangle, since clipToAncestors changes only left
        // and right.
        if (neededHeight > p.rect.Height())
            add(control, p.text, "too tall", neededHeight, p.rect.Height());
    }

    TextCheckReport& m_report;
    std::string m_layout, m_language;
    int m_scale;
    CheckHost& m_host;
    ui::CPaintManagerUI& m_manager;
    HDC m_dc;
    std::set<std::string> m_seen;
};

// Visits every control before its children, hidden or not, and stops at combos as checkTree does.
void forEachControl(ui::CControlUI* control, const std::function<void(ui::CControlUI*)>& visit) {
    visit(control);
    if (dynamic_cast<ui::CComboUI*>(control))
        return;
    if (auto* container = dynamic_cast<ui::CContainerUI*>(control))
        for (int i = 0; i < container->GetCount(); ++i)
            forEachControl(container->GetItemAt(i), visit);
}

// The size a layout is shown at: its window's, or for a panel built into a page, the area
// the main window gives its pages.
ui::Size layoutSize(ui::CPaintManagerUI& manager, ui::Size pageArea) {
    // A layout with no initial size of its own is a panel shown in a page, so it takes the page
    // area; either size is then scaled to the current global scale.
    ui::Size size = manager.GetInitSize();
    if (size.cx <= 0 || size.cy <= 0)
        size = pageArea;
    return {ui::Scale(size.cx, ui::CPaintManagerUI::GetScale()),
            ui::Scale(size.cy, ui::CPaintManagerUI::GetScale())};
}

// The main layout is laid out at its initial size, and the page area is the size of its
// "tab_switch" control; if the build fails or that control is missing or empty, the fixed size
// 1308 by 664 is used.
ui::Size pageAreaOf(const std::string& mainLayout) {
    ui::CPaintManagerUI manager;
    CheckHost host(manager);
    manager.SetHost(&host);
    PlainContainers plain;
    ui::BuildResult built = ui::CDialogBuilder().Create(mainLayout, &plain, &manager);
    if (!built)
        return {1308, 664};
    manager.AttachDialog(built.root);
    manager.SetClientSize(manager.GetInitSize());
    manager.UpdateLayout();
    ui::CControlUI* tabs = manager.FindControl("tab_switch");
    if (!tabs || tabs->GetPos().IsEmpty())
        return {1308, 664};
    return {tabs->GetPos().Width(), tabs->GetPos().Height()};
}

void checkLayout(TextCheckReport& report, const std::string& layout, const std::string& language,
                 const ui::FontDesc* languageFont, const std::set<int>& keep, bool isMain,
                 ui::Size pageArea) {
    ui::CPaintManagerUI manager;
    CheckHost host(manager);
    manager.SetHost(&host);
    PlainContainers plain;
    ui::BuildResult built = ui::CDialogBuilder().Create(layout, &plain, &manager);
    // Build errors containing "no control" are dropped without a report; any other error is
    // recorded against the layout.
    if (!built) {
        if (built.error.find("no control") == std::string::npos)
            report.errors.push_back(layout + ": " + built.error);
        return;
    }
    manager.AttachDialog(built.root);
    // Only the main layout takes the language font as its default, while every layout has its
    // faces switched to the language face except for the fonts in keep.
    if (languageFont) {
        if (isMain)
            manager.Fonts().SetDefault(*languageFont);
        manager.Fonts().ApplyLanguageFace(languageFont->face, keep);
    }
    manager.SetClientSize(layoutSize(manager, pageArea));
    auto relayout = [&] {
        manager.NeedUpdate();
        manager.UpdateLayout();
    };
    relayout();
    ui::CControlUI* root = manager.GetRoot();
    Checker checker(report, layout, language, ui::CPaintManagerUI::GetScale(), host, manager);
    checker.checkTree(root);

    // Every page of every tab layout, and every control the layout hides until it is needed,
    // each shown with whatever holds it (a hidden panel, another tab page) shown too.
    std::vector<ui::CControlUI*> targets;
    // Targets are controls hidden by their own flag and every direct child of a tab layout, its
    // pages.
    forEachControl(root, [&](ui::CControlUI* c) {
        if (!c->IsOwnVisible() || dynamic_cast<ui::CTabLayoutUI*>(c->GetParent()))
            targets.push_back(c);
    });
    for (ui::CControlUI* target : targets) {
        std::vector<ui::CControlUI*> shown;
        std::vector<std::pair<ui::CTabLayoutUI*, int>> selected;
        // Walks from the target up to the root, showing each hidden control on the way and
        // selecting the page that holds it in each tab layout, so the target is laid out as a user
        // would see it.
        for (ui::CControlUI* c = target; c && c != root; c = c->GetParent()) {
            if (!c->IsOwnVisible()) {
                c->SetVisible(true);
                shown.push_back(c);
            }
            if (auto* tab = dynamic_cast<ui::CTabLayoutUI*>(c->GetParent())) {
                selected.emplace_back(tab, tab->GetCurSel());
                tab->SelectItem(tab->GetItemIndex(c));
            }
        }
        // Visibility and tab selection change positions, so the layout is redone before checking
        // and once more after the state is put back.
        relayout();
        checker.checkTree(target);
        for (ui::CControlUI* c : shown)
            c->SetVisible(false);
        // Tab selections are put back in the reverse of the order they were changed.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            it->first->SelectItem(it->second);
    }
    relayout();
}

// Only regular ".xml" files, each prefixed and sorted so every run checks them in the same order;
// a folder that cannot be read yields an empty list because the error goes to ec.
std::vector<std::string> filesIn(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            names.push_back(prefix + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TextCheckReport checkSkinTexts(const TextCheckOptions& options) {
    TextCheckReport report;
    // Resource path, scale and language face are process-wide settings of the paint manager, so
    // they are saved here and restored before returning.
    const std::filesystem::path previousPath = ui::CPaintManagerUI::GetResourcePath();
    const int previousScale = ui::CPaintManagerUI::GetScale();
    const std::string previousFace = ui::CPaintManagerUI::GetLanguageFace();
    const std::set<int> previousKeep = ui::CPaintManagerUI::GetLanguageFaceKeep();
    ui::CPaintManagerUI::SetResourcePath(options.skin);
    ui::CPaintManagerUI::SetLanguageFace({}, {});  // build with the skin's faces, then apply

    std::vector<std::string> layouts = options.layouts;
    if (layouts.empty()) {
        layouts = filesIn(options.skin / "XML", "XML\\");
        // The colour picker's own skin sits beside the program's.
        for (std::string& layout :
             filesIn(options.skin / ".." / "TalvoranSkin" / "XML", "..\\TalvoranSkin\\XML\\"))
            layouts.push_back(std::move(layout));
    }
    // With no languages given, every ".xml" file in Languages is checked under its bare file name,
    // the key byFile uses.
    std::vector<std::string> languages = options.languages;
    if (languages.empty())
        languages = filesIn(options.skin / "Languages", "");
    report.layouts = static_cast<int>(layouts.size());
    report.languages = static_cast<int>(languages.size());

    // Scale 100 while reading the language fonts and the page area, so the page area is in
    // unscaled units and layoutSize scales it once per checked scale.
    ui::CPaintManagerUI::SetScale(100);
    const LanguageFonts fonts = readLanguageFonts(options.mainLayout);
    const ui::Size pageArea = pageAreaOf(options.mainLayout);
    ui::TextTable& table = ui::TextTable::Global();
    for (const std::string& language : languages) {
        // The table is emptied for each language, and the base language is loaded first so that
        // ids the language file lacks show the base text; a failed base load is not reported.
        table.Clear();
        if (!options.baseLanguage.empty())
            table.LoadFile(options.skin / "Languages" / options.baseLanguage);
        // A language that fails to load is recorded and none of its layouts are checked.
        if (ui::LoadResult loaded = table.LoadFile(options.skin / "Languages" / language); !loaded) {
            report.errors.push_back(language + ": " + loaded.error);
            continue;
        }
        auto font = fonts.byFile.find(language);
        // A language that no option of the main layout names is checked with the skin's own fonts.
        const ui::FontDesc* languageFont = font == fonts.byFile.end() ? nullptr : &font->second;
        for (int scale : options.scales) {
            ui::CPaintManagerUI::SetScale(scale);
            for (const std::string& layout : layouts)
                checkLayout(report, layout, language, languageFont, fonts.keep, layout == options.mainLayout,
                            pageArea);
        }
    }
    table.Clear();
    ui::CPaintManagerUI::SetScale(previousScale);
    ui::CPaintManagerUI::SetResourcePath(previousPath);
    ui::CPaintManagerUI::SetLanguageFace(previousFace, previousKeep);
    return report;
}

// Face and glyph findings, filed with 0 and 0, end at the problem; size findings add ": needs 96
// px, has 80 px" in that form.
std::string describe(const TextFinding& f) {
    std::string line = f.layout + " | " + f.control + " | " + f.language + " | " + std::to_string(f.scale) +
                       " % | \"" + f.text + "\" | " + f.problem;
    if (f.needed || f.available)
        line += ": needs " + std::to_string(f.needed) + " px, has " + std::to_string(f.available) + " px";
    return line;
}

}  // namespace skincheck
