#pragma once
// The objects a device library may still call back with as context. A library calls back on
// its own thread, and a call already under way when its object withdraws the callback can
// arrive after the object is gone: callbacks, and the work they hand to the session, first
// check under this lock that their object still lives. Objects leave the set first thing in
// their destructor, which waits for a callback that is inside.
#include <mutex>
#include <optional>
#include <set>

namespace sessions {

class LiveCallbackContexts {
public:
    static void add(const void* context) {
        std::lock_guard lock(mutex());
        contexts().insert(context);
    }
    static void remove(const void* context) {
        std::lock_guard lock(mutex());
        contexts().erase(context);
    }
    // Holds the lock while `context` lives; empty when it is gone.
    static std::optional<std::unique_lock<std::mutex>> lockIfLive(const void* context) {
        std::unique_lock lock(mutex());
        if (!contexts().contains(context))
            return std::nullopt;
        return lock;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::set<const void*>& contexts() {
        static std::set<const void*> set;
        return set;
    }
};

}  // namespace sessions
