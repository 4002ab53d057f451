// Job threads format texts while the user-interface thread switches languages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ui/TextTable.h"

namespace {

constexpr const char* kEnglish =
    R"(<Language><Text id="*088" value="Title"/><Text id="*015" value="Delay"/></Language>)";
constexpr const char* kGerman =
    R"(<Language><Text id="*088" value="Titel"/><Text id="*015" value="Verzoegerung"/></Language>)";

// A reader thread substitutes and looks up texts while the main thread loads the two languages in
// turn, 400 times. Each load must replace the table as a whole. No substitution may mix one
// language's title with the other's delay, and no loaded id may be briefly absent.
TEST(TextTableThreads, LookupsDuringLoadsSeeOneWholeLanguage) {
    ui::TextTable table;
    ASSERT_TRUE(table.LoadXml(kEnglish));
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0}, missing{0};
    std::thread reader([&] {
        while (!stop.load()) {
            // %{15} exercises the bare-number form, which resolves to *015 like the %{*088} beside
            // it.
            const std::string both = table.Substitute("%{*088}|%{15}");
            if (both != "Title|Delay" && both != "Titel|Verzoegerung")
                ++mixed;
            if (!table.Contains("*088") || table.Text("*015") == "*015")
                ++missing;
        }
    });
    // An even i loads German and an odd i loads English. The last load, i = 399, leaves English in
    // place.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(table.LoadXml(i % 2 ? kEnglish : kGerman));
    stop = true;
    reader.join();
    EXPECT_EQ(mixed.load(), 0) << "a substitution mixed two languages";
    EXPECT_EQ(missing.load(), 0) << "a loaded id was missing during a load";
}

}  // namespace
