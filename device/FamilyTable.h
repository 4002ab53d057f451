#pragma once
// A per-family data table, built at compile time. Each entry names its family in a `family`
// member and is written with designated initialisers:
//
//     constexpr FamilyTable<MouseFamilyDescriptor> kDescriptors(kFourByteMice, {
//         {.family = Family::M72, .keyProfiles = 2, ...},
//         ...
//     });
//
// The table must hold exactly one entry for each family it covers (all six unless a set is
// given) and none for any other family. A table that breaks this does not compile: the
// compiler names one of the functions below, which exist only to be named. A lookup of a
// family the table does not cover never falls back to another family's entry: `find` says
// there is none, `operator[]` stops the program.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>

#include "device/Family.h"

namespace family_table {
// Never defined and never constexpr: calling one while a table is built stops the build.
void aCoveredFamilyHasNoEntry();
void aFamilyHasTwoEntries();
void anEntryIsForAFamilyTheTableDoesNotCover();

[[noreturn]] inline void noEntryFor(Family family) {
    std::fprintf(stderr, "family table: no entry for family %d\n", static_cast<int>(family));
    std::abort();
}
}  // namespace family_table

template <class Traits>
class FamilyTable {
public:
    // A table covering all six families.
    consteval FamilyTable(std::initializer_list<Traits> entries) : FamilyTable(kAllFamilies, entries) {}

    // A table covering exactly `covered`.
    consteval FamilyTable(std::span<const Family> covered, std::initializer_list<Traits> entries) {
        m_position.fill(-1);
        for (Family family : kAllFamilies) {
            // Positions, not pointers: the compiler cannot compare pointers into the list here.
            int found = -1;
            int at = 0;
            for (const Traits& entry : entries) {
                if (entry.family == family) {
                    if (found >= 0)
                        family_table::aFamilyHasTwoEntries();
                    found = at;
                }
                ++at;
            }
            bool wanted = false;
            for (Family c : covered)
                wanted = wanted || c == family;
            if (wanted && found < 0)
                family_table::aCoveredFamilyHasNoEntry();
            if (!wanted && found >= 0)
                family_table::anEntryIsForAFamilyTheTableDoesNotCover();
            if (found >= 0) {
                m_position[familyIndex(family)] = static_cast<int>(m_count);
                m_entries[m_count++] = entries.begin()[found];
            }
        }
    }

    constexpr bool covers(Family family) const { return m_position[familyIndex(family)] >= 0; }

    // The family's entry, or nullptr when the table does not cover it.
    constexpr const Traits* find(Family family) const {
        const int position = m_position[familyIndex(family)];
        return position < 0 ? nullptr : &m_entries[static_cast<size_t>(position)];
    }

    // The family's entry; asking for a family the table does not cover is a programming error.
    constexpr const Traits& operator[](Family family) const {
        const Traits* entry = find(family);
        if (!entry)
            family_table::noEntryFor(family);
        return *entry;
    }

    // The entries in family order.
    constexpr const Traits* begin() const { return m_entries.data(); }
    constexpr const Traits* end() const { return m_entries.data() + m_count; }
    constexpr size_t size() const { return m_count; }

private:
    std::array<Traits, kFamilyCount> m_entries{};
    std::array<int, kFamilyCount> m_position{};
    size_t m_count = 0;
};
