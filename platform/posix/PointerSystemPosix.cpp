#include "platform/fake/FakePointerSystem.h"

namespace platform {

// The native build has no Windows pointer settings; an in-memory set keeps callers working.
PointerSystem& systemPointerSettings() {
    static FakePointerSystem settings;
    return settings;
}

}  // namespace platform
