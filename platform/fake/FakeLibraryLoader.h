/*
 * addLibrary fills a map from name to table. load hands back a TableLibrary built from its own
 * copy of the table, so a later addLibrary under the same name leaves libraries already loaded
 * unchanged.
 */
#pragma once
// A library loader for tests: libraries are tables of named addresses registered up front,
// and every load request is recorded.

#include <map>
#include <string>
#include <vector>

#include "platform/LibraryLoader.h"

namespace platform {

class FakeLibraryLoader final : public LibraryLoader {
public:
    using Symbols = std::map<std::string, void*>;

    void addLibrary(const std::string& libraryName, Symbols symbols) {
        // Registering the same name again replaces the earlier table.
        m_libraries[libraryName] = std::move(symbols);
    }

    std::unique_ptr<Library> load(std::string_view libraryName) override {
        // The name is logged before the lookup, so failed requests are recorded too.
        m_requests.emplace_back(libraryName);
        const auto found = m_libraries.find(std::string(libraryName));
        if (found == m_libraries.end())
            return nullptr;
        return std::make_unique<TableLibrary>(found->second);
    }

    const std::vector<std::string>& requests() const { return m_requests; }

private:
    class TableLibrary final : public Library {
    public:
        explicit TableLibrary(Symbols symbols) : m_symbols(std::move(symbols)) {}
        void* symbol(const char* name) const override {
            const auto found = m_symbols.find(name);
            // A name missing from the table gives nullptr.
            return found == m_symbols.end() ? nullptr : found->second;
        }

    private:
        Symbols m_symbols;
    };

    std::map<std::string, Symbols> m_libraries;
    std::vector<std::string> m_requests;
};

}  // namespace platform
