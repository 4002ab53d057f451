#pragma once
// Why a file could not be written, in the system's own words (and language), for messages
// that name the file and the reason.

#include <string>
#include <system_error>

namespace platform {

// The system's text for `error` without a trailing full stop or line break; "" for no error.
std::string fileErrorReason(const std::error_code& error);

}  // namespace platform
