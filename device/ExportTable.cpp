/*
 * Expands each X-macro export list (K30, M20 series, the three mice) into one constant entry
 * array, then maps each family to its array plus the bit that marks the entries it binds. M20 and
 * M20_Driver share one array, and M41, M43 and M72 share another. exportName checks the family's
 * bit, then appends the family's export suffix to suffixed bases.
 */
#include "device/ExportTable.h"

#include <array>

namespace contract {
namespace {

struct Entry {
    const char* base;
    unsigned members;  // bits of the families of the table that bind it
    bool suffixed;
};

// K30 entries always carry member bit 1 and no suffix. This matches the bit viewOf gives K30, so
// every K30 slot is bound under its bare name.
#define TALVORAN_K30_ENTRY(name, shape) {#name, 1u, false},
#define TALVORAN_M20_ENTRY(name, shape, members) {#name, members, true},
#define TALVORAN_MOUSE_ENTRY(name, shape, members, suffixed) {#name, members, suffixed},
constexpr Entry kK30Entries[] = {TALVORAN_K30_EXPORTS(TALVORAN_K30_ENTRY)};
constexpr Entry kM20Entries[] = {TALVORAN_M20_EXPORTS(TALVORAN_M20_ENTRY)};
constexpr Entry kMouseEntries[] = {TALVORAN_MOUSE_EXPORTS(TALVORAN_MOUSE_ENTRY)};
#undef TALVORAN_K30_ENTRY
#undef TALVORAN_M20_ENTRY
#undef TALVORAN_MOUSE_ENTRY

struct TableView {
    const Entry* entries;
    int count;
    unsigned memberBit;
};

TableView viewOf(Family family) {
    switch (family) {
        case Family::K30:
            return {kK30Entries, static_cast<int>(std::size(kK30Entries)), 1u};
        case Family::M20:
            return {kM20Entries, static_cast<int>(std::size(kM20Entries)), kInM20};
        case Family::M20_Driver:
            return {kM20Entries, static_cast<int>(std::size(kM20Entries)), kInDriver};
        case Family::M41:
            return {kMouseEntries, static_cast<int>(std::size(kMouseEntries)), kInM41};
        case Family::M43:
            return {kMouseEntries, static_cast<int>(std::size(kMouseEntries)), kInM43};
        case Family::M72:
            return {kMouseEntries, static_cast<int>(std::size(kMouseEntries)), kInM72};
    }
    // Reached only for a value outside the enum. A count of 0 makes exportName return "" for any
    // index.
    return {nullptr, 0, 0};
}

}  // namespace

int slotCount(Family family) {
    return viewOf(family).count;
}

std::string exportName(Family family, int index) {
    const TableView view = viewOf(family);
    if (index < 0 || index >= view.count)
        return {};
    const Entry& entry = view.entries[index];
    // A slot present in a shared array but not bound by this family yields "". For example, an
    // entry whose members lack kInDriver, asked for with M20_Driver.
    if ((entry.members & view.memberBit) == 0)
        return {};
    std::string name = entry.base;
    // For M72 a suffixed base gains "_M72".
    if (entry.suffixed)
        name += exportSuffixOf(family);
    return name;
}

}  // namespace contract
