#include "app/RegisterPages.h"

#include "app/PageRegistry.h"

void RegisterPages() {
    // Each family page adds its registration here as it is built, for example:
    //   RegisterPage("MousePageM72", Family::M72, CDialogMouseM72Setting::Create);
}
