#pragma once
#include <deque>
#include <vector>

#include "platform/FileDialogs.h"

namespace platform {

// File dialogs for tests: each dialog takes the next scripted answer (an empty path is a
// cancel) and remembers what it was asked. A dialog with no answer left is cancelled, so a
// test that forgot to script one sees "nothing happened", never a hang.
class FakeFileDialogs final : public FileDialogs {
public:
    void answer(std::filesystem::path path) { m_answers.push_back(std::move(path)); }
    void cancelNext() { m_answers.emplace_back(); }

    std::filesystem::path ask(const FileDialogRequest& request) override;

    const std::vector<FileDialogRequest>& asked() const { return m_asked; }
    size_t answersLeft() const { return m_answers.size(); }

private:
    std::deque<std::filesystem::path> m_answers;
    std::vector<FileDialogRequest> m_asked;
};

}  // namespace platform
