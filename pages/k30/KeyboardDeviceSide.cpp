#include "pages/k30/KeyboardDeviceSide.h"

#include "pages/k30/CDialogKeySetting.h"
#include "ui/LayoutScan.h"

std::unique_ptr<sessions::FamilyDevice> makeKeyboardDeviceSide(K30Store& store) {
    // The buttons of the layout's key grid are the keys: their number is the key count.
    store.keyCount = ui::LayoutScan(CDialogKeySetting::kLayout).childCount("key_button_container");
    store.loadDefaults();
    return std::make_unique<sessions::StoreDevice<K30Store>>(store);
}
