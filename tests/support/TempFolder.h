/*
 * Construction creates a randomly named folder under the system temporary directory, and
 * destruction removes it with all its contents. The operator/ joins a name onto that folder, and
 * writeBytes and readBytes move a file's whole content as bytes.
 */
#pragma once
// A private folder per test and whole-file reads and writes.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        // Two draws of the random device build the name, so tests running side by side rarely pick
        // the same folder.
        m_path = std::filesystem::temp_directory_path() /
                 ("talvoran-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Missing parent folders are made first, and trunc replaces any earlier content of the file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps bytes untranslated; a missing file reads as an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
