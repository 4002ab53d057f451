#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ui/Container.h"
#include "ui/WindowImplBase.h"
#include "ui/headless/HeadlessHost.h"

namespace testing_support {

// A skin folder in a fresh temporary directory, made the toolkit's resource path.
class TempSkin {
public:
    TempSkin() {
        // Test processes run side by side, and a fixture's address is often the same in each:
        // the folder's name comes from the random device, as TempFolder's does.
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() /
                ("talvoran-skin-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_dir / "XML");
        m_previous = ui::CPaintManagerUI::GetResourcePath();
        ui::CPaintManagerUI::SetResourcePath(m_dir);
    }
    ~TempSkin() {
        ui::CPaintManagerUI::SetResourcePath(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Writes `content` to the skin-relative `name` (backslashes allowed).
    void Write(std::string name, const std::string& content) {
        for (char& c : name)
            if (c == '\\')
                c = '/';
        std::filesystem::path p = m_dir / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
};

// One notification as a test sees it.
struct Note {
    std::string type;
    std::string sender;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    friend bool operator==(const Note&, const Note&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.type << ", " << n.sender << ", " << n.wParam << ", " << n.lParam << "}";
}

// A window over a skin file that records every notification it receives and creates
// custom tags from a table.
class TestWindow : public ui::WindowImplBase {
public:
    explicit TestWindow(std::string skinFile, std::string className = "TestWindow")
        : m_skinFile(std::move(skinFile)), m_className(std::move(className)) {}

    std::string GetWindowClassName() const override { return m_className; }
    std::string GetSkinFile() const override { return m_skinFile; }
    void Notify(ui::TNotifyUI& msg) override {
        notes.push_back({msg.sType, msg.pSender ? msg.pSender->GetName() : "", msg.wParam, msg.lParam});
        if (onNotify)
            onNotify(msg);
    }
    ui::CControlUI* CreateControl(std::string_view tag) override {
        askedTags.emplace_back(tag);
        auto it = customTags.find(std::string(tag));
        return it == customTags.end() ? nullptr : it->second();
    }
    void OnFinalMessage() override { finalMessages++; }

    // Notifications of the given types only, in order.
    std::vector<Note> Only(std::initializer_list<std::string_view> types) const {
        std::vector<Note> out;
        for (const Note& n : notes)
            for (std::string_view t : types)
                if (n.type == t)
                    out.push_back(n);
        return out;
    }

    std::vector<Note> notes;
    std::vector<std::string> askedTags;
    std::map<std::string, std::function<ui::CControlUI*()>> customTags;
    std::function<void(ui::TNotifyUI&)> onNotify;
    int finalMessages = 0;

private:
    std::string m_skinFile;
    std::string m_className;
};

// Window XML with a given body inside a root vertical layout of 400 x 300.
inline std::string WindowXml(const std::string& body, const std::string& windowAttrs = R"(size="400,300")") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window " + windowAttrs +
           ">\n<Font id=\"0\" name=\"Tahoma\" size=\"12\" default=\"true\"/>\n<VerticalLayout "
           "name=\"root\">\n" +
           body + "\n</VerticalLayout>\n</Window>\n";
}

// A created, shown window over `body`, in a headless window system owned by the fixture.
class ToolkitTest : public ::testing::Test {
protected:
    TestWindow& Open(const std::string& body, const std::string& className = "TestWindow") {
        skin.Write("XML\\test.xml", WindowXml(body));
        windows.push_back(std::make_unique<TestWindow>("XML\\test.xml", className));
        TestWindow& w = *windows.back();
        EXPECT_TRUE(w.Create(nullptr, "Test", ui::kStyleVisible | ui::kStyleOverlapped, {0, 0, 400, 300}))
            << w.GetBuildError();
        return w;
    }
    ui::headless::HeadlessWindow& Host(TestWindow& w) {
        return *static_cast<ui::headless::HeadlessWindow*>(w.GetHost());
    }
    template <class T>
    T* Get(TestWindow& w, std::string_view name) {
        auto* c = dynamic_cast<T*>(w.GetPaintManager().FindControl(name));
        EXPECT_NE(c, nullptr) << "control " << name << " of the expected kind is missing";
        return c;
    }
    void TearDown() override { EXPECT_TRUE(system.Failures().empty()) << system.Failures().front(); }

    TempSkin skin;
    ui::headless::HeadlessWindowSystem system;
    std::vector<std::unique_ptr<TestWindow>> windows;
};

}  // namespace testing_support
