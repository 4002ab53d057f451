#pragma once
// Per-family view of the export tables: which slots a family binds and under which exact
// names, and the calling shape of each slot for typed calls.

#include <string>
#include <type_traits>

#include "device/ExportLists.h"
#include "device/FamilyRegistry.h"

namespace contract {

// Number of slots of the table that serves `family`.
int slotCount(Family family);

// The exact export name of slot `index` for `family`, or "" when the family does not bind it.
std::string exportName(Family family, int index);

// Shapes by slot, for the typed calls of DLLFunctionManager.
template <K30Export E>
struct K30Shape;
template <M20Export E>
struct M20Shape;
template <MouseExport E>
struct MouseShape;

#define TALVORAN_K30_SHAPE(name, shape) \
    template <>                         \
    struct K30Shape<K30Export::name> {  \
        using type = shape;             \
    };
#define TALVORAN_M20_SHAPE(name, shape, members) \
    template <>                                  \
    struct M20Shape<M20Export::name> {           \
        using type = shape;                      \
    };
#define TALVORAN_MOUSE_SHAPE(name, shape, members, suffixed) \
    template <>                                              \
    struct MouseShape<MouseExport::name> {                   \
        using type = shape;                                  \
    };
TALVORAN_K30_EXPORTS(TALVORAN_K30_SHAPE)
TALVORAN_M20_EXPORTS(TALVORAN_M20_SHAPE)
TALVORAN_MOUSE_EXPORTS(TALVORAN_MOUSE_SHAPE)
#undef TALVORAN_K30_SHAPE
#undef TALVORAN_M20_SHAPE
#undef TALVORAN_MOUSE_SHAPE

}  // namespace contract
