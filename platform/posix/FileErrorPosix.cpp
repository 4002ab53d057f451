/*
 * Turns an error code into its message text, empty when there is no error, with trailing periods
 * and newlines removed.
 */
#include "platform/FileError.h"

namespace platform {

std::string fileErrorReason(const std::error_code& error) {
    std::string text = error ? error.message() : std::string();
    while (!text.empty() && (text.back() == '.' || text.back() == '\n'))
        text.pop_back();
    return text;
}

}  // namespace platform
