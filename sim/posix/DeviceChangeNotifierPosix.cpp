/*
 * Passes arrival as 1 and removal as 0 to the hook only; the ids go unused.
 */
#include "sim/DeviceChangeNotifier.h"

namespace sim {

void notifyDeviceChange(bool arrived, uint16_t, uint16_t, DeviceChangeHook hook, void* context) {
    if (hook)
        hook(arrived ? 1 : 0, context);
}

}  // namespace sim
