// Building and laying out large layouts: the main window with all its pages must appear
// at once, so the builder and the layout engine have to stay cheap per control.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/PaintManager.h"

namespace {

// 100 rows of 19 buttons in nested layouts with attributes: 2,001 controls.
std::string GridLayout() {
    std::string xml = R"(<Window size="1310,749"><Font id="0" name="Tahoma" size="12"/>
      <Default name="Button" value="textcolor=&quot;#FFE0E0E0&quot; hotbkcolor=&quot;#FF303848&quot;"/>
      <VerticalLayout name="root" vscrollbar="true" inset="8,8,8,8" childpadding="2">)";
    for (int row = 0; row < 100; ++row) {
        xml += R"(<HorizontalLayout height="24" childpadding="4">)";
        for (int col = 0; col < 19; ++col)
            xml += "<Button name=\"b" + std::to_string(row) + "_" + std::to_string(col) +
                   "\" text=\"%{*054}\" width=\"60\" padding=\"1,1,1,1\"/>";
        xml += "</HorizontalLayout>";
    }
    return xml + "</VerticalLayout></Window>";
}

void BuildAndLayOut2000Controls(benchmark::State& state) {
    const std::string xml = GridLayout();
    for (auto _ : state) {
        ui::CPaintManagerUI pm;
        ui::CDialogBuilder builder;
        ui::BuildResult built = builder.CreateFromXml(xml, nullptr, &pm);
        pm.AttachDialog(built.root);
        pm.SetClientSize({1310, 749});
        pm.UpdateLayout();
        benchmark::DoNotOptimize(pm.FindControl("b99_18"));
    }
}
BENCHMARK(BuildAndLayOut2000Controls)->Unit(benchmark::kMillisecond);

void RelayOut2000Controls(benchmark::State& state) {
    ui::CPaintManagerUI pm;
    ui::CDialogBuilder builder;
    pm.AttachDialog(builder.CreateFromXml(GridLayout(), nullptr, &pm).root);
    int width = 1310;
    for (auto _ : state) {
        pm.SetClientSize({width, 749});
        pm.UpdateLayout();
        width = width == 1310 ? 1300 : 1310;
    }
}
BENCHMARK(RelayOut2000Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
