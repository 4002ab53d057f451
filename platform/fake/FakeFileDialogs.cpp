/*
 * Records every request, then returns the oldest scripted answer, or an empty path (a cancel) once
 * none remain.
 */
#include "platform/fake/FakeFileDialogs.h"

namespace platform {

std::filesystem::path FakeFileDialogs::ask(const FileDialogRequest& request) {
    m_asked.push_back(request);
    if (m_answers.empty())
        return {};
    std::filesystem::path path = std::move(m_answers.front());
    m_answers.pop_front();
    return path;
}

}  // namespace platform
