// One file dialog at a time: a dialog's modal loop still dispatches the owner's messages, so a
// click on another import button (or the same one, queued) can ask for a dialog while one is
// open. Each dialog here stands for the system's: `whileOpen` runs as the loop would dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/FileDialogs.h"

namespace {

using platform::FileDialogRequest;
using Kind = platform::FileDialogRequest::Kind;

struct ScriptedDialogs final : platform::FileDialogs {
    std::function<void()> whileOpen;
    std::vector<FileDialogRequest> shown;
    std::filesystem::path answer = "C:/chosen.bin";
    bool fail = false;

    std::filesystem::path ask(const FileDialogRequest& request) override {
        shown.push_back(request);
        if (whileOpen) {
            auto body = std::move(whileOpen);  // the loop dispatches the request once
            body();
        }
        if (fail)
            throw std::runtime_error("the dialog failed");
        return answer;
    }
};

TEST(OneFileDialogAtATime, ARequestWhileADialogIsOpenIsCancelledAndBringsTheOpenOneForward) {
    ScriptedDialogs system;
    std::vector<FileDialogRequest> broughtForward;
    platform::OneFileDialogAtATime dialogs(
        system, [&](const FileDialogRequest& open) { broughtForward.push_back(open); });
    int owner = 0;
    const FileDialogRequest first = platform::configurationFileDialog(Kind::Open, &owner);
    const FileDialogRequest second = platform::macroFileDialog(Kind::Save, &owner);

    std::filesystem::path nested = "not asked";
    system.whileOpen = [&] {
        EXPECT_TRUE(dialogs.dialogOpen());
        nested = dialogs.ask(second);
    };
    EXPECT_EQ(dialogs.ask(first), "C:/chosen.bin");

    EXPECT_TRUE(nested.empty()) << "the nested request must count as a cancel";
    ASSERT_EQ(system.shown.size(), 1u) << "a second dialog was opened over the first";
    EXPECT_EQ(system.shown[0], first);
    ASSERT_EQ(broughtForward.size(), 1u);
    EXPECT_EQ(broughtForward[0], first) << "the dialog brought forward is the open one";
    EXPECT_FALSE(dialogs.dialogOpen());
}

TEST(OneFileDialogAtATime, TheNextRequestAfterADialogEndsOpensOneEvenAfterAFailure) {
    ScriptedDialogs system;
    int forward = 0;
    platform::OneFileDialogAtATime dialogs(system, [&](const FileDialogRequest&) { ++forward; });
    const FileDialogRequest request = platform::macroFileDialog(Kind::Open);

    system.fail = true;
    EXPECT_THROW(dialogs.ask(request), std::runtime_error);
    EXPECT_FALSE(dialogs.dialogOpen());
    system.fail = false;
    EXPECT_EQ(dialogs.ask(request), "C:/chosen.bin");
    EXPECT_EQ(dialogs.ask(request), "C:/chosen.bin");
    EXPECT_EQ(system.shown.size(), 3u);
    EXPECT_EQ(forward, 0);
}

}  // namespace
