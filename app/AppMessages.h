#pragma once
#include <string_view>

#include "device/FamilyRegistry.h"

// Window messages that jobs and the hot-plug paths post to the main window.
enum AppMessage : unsigned {
    kMsgJobStarted = 1001,
    kMsgJobFinished = 1002,
    kMsgReadK30 = 1003,
    kMsgReadM20 = 1004,
    kMsgReadM41 = 1005,
    kMsgReadM43 = 1006,
    kMsgReadM72 = 1007,
    kMsgReadM20Driver = 1008,
    kMsgLostK30 = 2000,
    kMsgLostM20 = 2001,
    kMsgLostM41 = 2002,
    kMsgLostM43 = 2003,
    kMsgLostM72 = 2004,
    kMsgLostM20Driver = 2005,
    // Wakes the main window for work posted from library threads (device events); not one
    // of the job messages above, and never broadcast.
    kMsgRunPostedWork = 3000,
    // Starts the start-up read of every family, once the window has first painted.
    kMsgStartUpRead = 3100,  // clear of the tray icon's 3001
    // Wakes the main window for what the device sessions hand it: ended requests, device
    // events. Run at once, jobs or not.
    kMsgSessionWork = 3101,
    // Closing waited for the jobs as long as it may: the window closes now.
    kMsgCloseNow = 3102,
};

// The window messages of a family: its data has been read, its device is lost.
struct FamilyMessages {
    Family family;
    unsigned readMessage;
    unsigned lostMessage;
};
inline constexpr FamilyTable<FamilyMessages> kFamilyMessages{
    {.family = Family::K30, .readMessage = kMsgReadK30, .lostMessage = kMsgLostK30},
    {.family = Family::M20, .readMessage = kMsgReadM20, .lostMessage = kMsgLostM20},
    {.family = Family::M20_Driver, .readMessage = kMsgReadM20Driver, .lostMessage = kMsgLostM20Driver},
    {.family = Family::M41, .readMessage = kMsgReadM41, .lostMessage = kMsgLostM41},
    {.family = Family::M43, .readMessage = kMsgReadM43, .lostMessage = kMsgLostM43},
    {.family = Family::M72, .readMessage = kMsgReadM72, .lostMessage = kMsgLostM72},
};

// The notification the main window broadcasts for `message`: "Update_Profile" after a job,
// the family's read or connection-error name; empty for any other message.
constexpr std::string_view broadcastFor(unsigned message) {
    if (message == kMsgJobFinished)
        return "Update_Profile";
    for (const FamilyMessages& m : kFamilyMessages) {
        if (m.readMessage == message)
            return familyInfo(m.family).readNotification;
        if (m.lostMessage == message)
            return familyInfo(m.family).lostNotification;
    }
    return {};
}

// The job thread marks its own job-finished message so the main window knows its job ended;
// the hot-plug paths post theirs unmarked. No other receiver reads the parameter.
inline constexpr unsigned kJobThreadMark = 1;
