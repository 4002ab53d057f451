#pragma once
#include <memory>
#include <string>
#include <string_view>

// Loads language files ("Languages\<name>" in the skin) into the toolkit's text table. One
// process-wide service, created by the first language that is applied.
class LanguageService {
public:
    // The service, created on first use; the first call loads `fileName` once.
    static LanguageService& Obtain(std::string_view fileName);
    // Reads "Languages\" + fileName; a file that cannot be read or parsed changes nothing.
    bool Load(std::string_view fileName);

private:
    LanguageService() = default;
};
