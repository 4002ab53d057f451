#pragma once
#include <array>
#include <string_view>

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
};

// The broadcast each data-read and connection-error message turns into.
struct MessageBroadcast {
    unsigned message;
    std::string_view notification;
};
inline constexpr std::array<MessageBroadcast, 13> kMessageBroadcasts{{
    {kMsgJobFinished, "Update_Profile"},
    {kMsgReadK30, "READ_K30DATA"},
    {kMsgReadM20, "READ_M20DATA"},
    {kMsgReadM41, "READ_M41DATA"},
    {kMsgReadM43, "READ_M43DATA"},
    {kMsgReadM72, "READ_M72DATA"},
    {kMsgReadM20Driver, "READ_M20_DRIVER_DATA"},
    {kMsgLostK30, "K30_Connet_Error"},
    {kMsgLostM20, "M20_Connet_Error"},
    {kMsgLostM41, "M41_Connet_Error"},
    {kMsgLostM43, "M43_Connet_Error"},
    {kMsgLostM72, "M72_Connet_Error"},
    {kMsgLostM20Driver, "M20_DRIVER_Connet_Error"},
}};

// The job thread marks its own job-finished message so the main window knows its job ended;
// the hot-plug paths post theirs unmarked. No other receiver reads the parameter.
inline constexpr unsigned kJobThreadMark = 1;
