// Skin layouts and language files come from disk and may be damaged: building them must
// never crash, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/DialogBuilder.h"
#include "ui/PaintManager.h"
#include "ui/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    ui::CPaintManagerUI pm;
    ui::CDialogBuilder builder;
    ui::BuildResult built = builder.CreateFromXml(xml, nullptr, &pm);
    if (built) {
        pm.AttachDialog(built.root);
        pm.SetClientSize({640, 480});
        pm.UpdateLayout();
        pm.OnMouseMove({10, 10});
        pm.OnButtonDown({10, 10});
        pm.OnButtonUp({10, 10});
    }
    ui::TextTable table;
    table.LoadXml(xml);
    table.Substitute(xml);
    return 0;
}
