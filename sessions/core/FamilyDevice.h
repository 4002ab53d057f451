#pragma once
// A family's device side as the main window drives it, and a page as a view of it.
//
// The device side (the family's store, its read-all and its library) exists from the start
// and costs no controls: the start-up read, an arrival's read, the removal probe, the tray
// and the profile switcher work on it alone. A page is built only when it is first shown;
// it then views the store the device side already filled.

#include <functional>
#include <string>
#include <utility>

namespace sessions {

class FamilyDevice {
public:
    virtual ~FamilyDevice() = default;
    // Device thread: opens the device and reads everything into the store; sets the
    // connected flag. Returns success.
    virtual bool ReadAll() = 0;
    // True after the last ReadAll opened the device.
    virtual bool connected() const = 0;
    // The fire-macro flag the family passes when it opens its mouse (M41, M43, M72).
    virtual int fireMacroFlag() const { return 0; }

    // Changes the program holds that the device does not hold yet (the keyboard's edits
    // before its write-all, what an M20-series mouse keeps aside until its commit); they are
    // lost unless written. Window thread, while no request holds the store.
    virtual bool holdsUnwrittenChanges() const { return false; }
    // Device thread: writes them (the write-all, the commit); true when the device took them.
    virtual bool writeUnwrittenChanges() { return true; }
    // Device thread, for a device back after a replug: opens it and keeps the held changes in
    // place of a read where the family can (the keyboard); otherwise reads it.
    virtual bool reconnectKeepingChanges() { return ReadAll(); }
    // Window thread: the device went away and took what it kept aside with it (the M20
    // series); true when there was something to lose. Changes the program holds stay.
    virtual bool loseChangesKeptInDevice() { return false; }
};

// A page's write as its family's session runs it: the coalescing key (a queued request of
// the same key gives way to a later one; empty: never) and the work for the device thread.
struct PageRequest {
    std::string key;
    std::function<void()> work;
};

// A built page of a family: the write jobs it asks for, and what it shows of reads made
// without it.
class FamilyView {
public:
    virtual ~FamilyView() = default;
    // Device thread: runs the numbered write job the page asked for (the keyboard's numbers
    // are its own transfers).
    virtual void RunJob(int job) = 0;
    // Window thread: the request the page's write notification with `job` stands for,
    // carrying its arguments. By default the job itself, keyed by its number.
    virtual PageRequest TakeRequest(int job) {
        return {"job " + std::to_string(job), [this, job] { RunJob(job); }};
    }
    // Window thread, as a read of the store is queued: the refresh that follows it
    // ("Update_Profile") shows the whole store.
    virtual void storeRead() = 0;
    // Window thread, once, right after the page was built over a store that may already
    // have been read: it shows the store at once.
    virtual void showStore() = 0;
};

// The device side over a store with `ReadAll()` and a `connected` flag (and, for the
// encoding-A mice, `fireTabShown`).
template <class Store>
class StoreDevice final : public FamilyDevice {
public:
    explicit StoreDevice(Store& store) : m_store(store) {}
    bool ReadAll() override { return m_store.ReadAll(); }
    bool connected() const override { return m_store.connected; }
    int fireMacroFlag() const override {
        if constexpr (requires { m_store.fireTabShown; })
            return m_store.fireTabShown;
        else
            return 0;
    }
    bool holdsUnwrittenChanges() const override {
        if constexpr (requires { m_store.holdsUnwrittenChanges(); })
            return m_store.holdsUnwrittenChanges();
        else
            return false;
    }
    bool writeUnwrittenChanges() override {
        if constexpr (requires { m_store.writeUnwrittenChanges(); })
            return m_store.writeUnwrittenChanges();
        else
            return true;
    }
    bool reconnectKeepingChanges() override {
        if constexpr (requires { m_store.reconnectKeepingChanges(); })
            return m_store.reconnectKeepingChanges();
        else
            return m_store.ReadAll();
    }
    bool loseChangesKeptInDevice() override {
        if constexpr (requires { m_store.forgetUnwrittenChanges(); }) {
            const bool held = m_store.holdsUnwrittenChanges();
            m_store.forgetUnwrittenChanges();
            return held;
        } else {
            return false;
        }
    }
    Store& store() const { return m_store; }

private:
    Store& m_store;
};

}  // namespace sessions
