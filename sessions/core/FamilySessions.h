#pragma once
// The process's device sessions, one per family, made from the family list: whatever touches
// a family's library (its store's reads, jobs and direct writes, macro operations, profile
// switches, the removal probe, library callbacks) goes through its session.
//
// The sessions live until the process ends, like the libraries they call: an abandoned
// device thread may still be inside a call when the program leaves.

#include <chrono>

#include "device/Family.h"
#include "sessions/core/DeviceSession.h"

namespace sessions {

DeviceSession& familySession(Family family);

// Where every family's ended requests and events go (the main window); empty: nowhere.
void setFamilyPoster(const WindowPoster& poster);

// True when a request of some family is queued or running.
bool anyFamilyBusy();

// Closes every family's session, each within `limitPerSession`; the number of device threads
// abandoned (0 when every session drained).
int closeFamilySessions(std::chrono::milliseconds limitPerSession = DeviceSession::kDefaultDrainLimit);

// Device threads the sessions abandoned so far, over the process's life.
int abandonedFamilyThreads();

}  // namespace sessions
