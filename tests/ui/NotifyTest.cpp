/*
 * Tests the paint manager's notification queue. SendNotify with a last argument of true queues a
 * notification until system.PumpUntilIdle delivers it, while false delivers it at once into the
 * window's recorded notes. The tests check the order of queued notifications, notifications queued
 * during delivery, dropping for a removed control, and queuing from a worker thread. A last test
 * checks that label texts follow the global text table.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/ToolkitFixture.h"
#include "ui/Label.h"
#include "ui/TextTable.h"

namespace {

using namespace testing_support;

class NotifyTest : public ToolkitTest {};

TEST_F(NotifyTest, AsyncNotificationsWaitForThePumpAndKeepTheirOrder) {
    TestWindow& w = Open(R"(<Label name="page"/>)");
    auto& pm = w.GetPaintManager();
    ui::CControlUI* page = pm.FindControl("page");
    // Clearing notes after Open leaves only the notifications this test sends, so the expected
    // vectors can list exact sequences.
    w.notes.clear();
    pm.SendNotify(page, "WRITE_M72DATA", 2, 0, true);
    pm.SendNotify(nullptr, "Update_Profile", 0, 0, true);
    pm.SendNotify(page, "sync_now", 0, 0, false);
    EXPECT_EQ(w.notes, (std::vector<Note>{{"sync_now", "page"}})) << "only the synchronous one arrived";
    // Pumping delivers the two queued notifications in send order, after the synchronous one. A
    // null sender records an empty name, and the wParam of 2 is kept in the note.
    system.PumpUntilIdle();
    EXPECT_EQ(w.notes, (std::vector<Note>{
                           {"sync_now", "page"}, {"WRITE_M72DATA", "page", 2}, {"Update_Profile", ""}}));
}

TEST_F(NotifyTest, NotificationsQueuedWhileDeliveringArriveInTheSamePump) {
    TestWindow& w = Open(R"(<Label name="page"/>)");
    auto& pm = w.GetPaintManager();
    // The handler queues "second" while "first" is being delivered. The expectation below requires
    // it to arrive in the same PumpUntilIdle call, not in a later one.
    w.onNotify = [&](ui::TNotifyUI& msg) {
        if (msg.sType == "first")
            pm.SendNotify(nullptr, "second", 0, 0, true);
    };
    w.notes.clear();
    pm.SendNotify(nullptr, "first", 0, 0, true);
    system.PumpUntilIdle();
    // Only filters the notes to the listed types, so other notifications the window receives do
    // not affect the comparison.
    EXPECT_EQ(w.Only({"first", "second"}), (std::vector<Note>{{"first", ""}, {"second", ""}}));
}

TEST_F(NotifyTest, AQueuedNotificationOfADestroyedControlIsDropped) {
    TestWindow& w = Open(R"(<VerticalLayout name="holder"><Label name="gone"/></VerticalLayout>)");
    auto& pm = w.GetPaintManager();
    pm.SendNotify(pm.FindControl("gone"), "late", 0, 0, true);
    // Removing the holder's children destroys "gone" while its notification is still queued. The
    // pump must then skip it rather than deliver a sender that no longer exists.
    Get<ui::CContainerUI>(w, "holder")->RemoveAll();
    w.notes.clear();
    system.PumpUntilIdle();
    EXPECT_TRUE(w.Only({"late"}).empty());
    EXPECT_EQ(pm.FindControl("gone"), nullptr);
}

TEST_F(NotifyTest, WorkerThreadsQueueSafely) {
    TestWindow& w = Open(R"(<Label name="page"/>)");
    auto& pm = w.GetPaintManager();
    w.notes.clear();
    // The 200 sends come from another thread, which is joined before pumping, so all of them are
    // queued when PumpUntilIdle runs. The loop below requires them to arrive in send order, with
    // tick i carrying wParam i.
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            pm.SendNotify(nullptr, "tick", static_cast<uintptr_t>(i), 0, true);
    });
    worker.join();
    system.PumpUntilIdle();
    auto ticks = w.Only({"tick"});
    ASSERT_EQ(ticks.size(), 200u);
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].wParam, i);
}

TEST_F(NotifyTest, LanguageReferencesFollowTheTextTable) {
    // The table is global, so it is cleared before and after the test to keep other tests free of
    // these entries.
    ui::TextTable::Global().Clear();
    ASSERT_TRUE(ui::TextTable::Global().LoadXml(
        R"(<L><Text id="*088" value="Talvoran"/><Text id="*200" value="Old"/></L>)"));
    TestWindow& w = Open(R"(<Label name="title" text="%{*088}"/><Label name="kept" text="%{*200}"/>)");
    EXPECT_EQ(Get<ui::CLabelUI>(w, "title")->GetText(), "Talvoran");
    // Loading a second file that holds only *088 updates the title label, which is already built,
    // without reopening the window. The "kept" label stays "Old" because the new file lacks *200.
    ASSERT_TRUE(ui::TextTable::Global().LoadXml(R"(<L><Text id="*088" value="Талворан"/></L>)"));
    EXPECT_EQ(Get<ui::CLabelUI>(w, "title")->GetText(), "Талворан");
    EXPECT_EQ(Get<ui::CLabelUI>(w, "kept")->GetText(), "Old");
    ui::TextTable::Global().Clear();
}

}  // namespace
