/*
 * Replaces a file's contents in one step. The data goes to a temporary file beside the target and
 * is flushed with fsync, then the temporary is renamed over the target, so readers see either the
 * old file or the new one. Fd closes the descriptor on every way out, and the two-argument
 * overload discards the error code.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/AtomicFile.h"

namespace platform {
namespace {

// Closes a file descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool close() {
        if (m_fd < 0)
            return true;
        int r = ::close(m_fd);
        m_fd = -1;
        return r == 0;
    }

private:
    int m_fd;
};

std::string temporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    // The process id plus a per-process counter keeps names apart across concurrent writers,
    // giving names of the form target.tmp<pid>_<n>.
    return target.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

bool writeAll(int fd, std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A write interrupted by a signal is retried. A result of 0 counts as failure, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> data) {
    std::error_code ignored;
    return writeFileAtomically(target, data, ignored);
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> data,
                         std::error_code& error) {
    error.clear();
    const auto fail = [&error] {
        error.assign(errno, std::generic_category());
        return false;
    };
    const std::string temp = temporaryNameFor(target);
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return fail();
    // The data must be on disk before the rename; otherwise a crash could leave the target name on
    // an incomplete file.
    bool ok = writeAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    if (!ok)
        fail();
    // close can itself report a lost write, so its result counts even after fsync succeeded.
    ok = fd.close() && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    // Only the first failure's code is kept, and the temporary file is removed whenever the target
    // was not replaced.
    if (!error)
        fail();
    ::unlink(temp.c_str());
    return false;
}

}  // namespace platform
