#include "ui/SaveFailureText.h"

#include "platform/FileError.h"
#include "platform/Utf8Path.h"
#include "ui/TextTable.h"

namespace ui {
namespace {

std::string reasonOf(const std::error_code& error) {
    // A write refused without a system code (a folder that could not be made) still says so.
    return error ? platform::fileErrorReason(error) : std::string("?");
}

}  // namespace

std::string fillText(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    // A language file without the text still names every value.
    for (; next != values.end(); ++next)
        out += std::string(": ") + std::string(*next);
    return out;
}

std::string saveFailureText(const std::filesystem::path& file, const std::error_code& error) {
    return fillText(Text("*790"), {platform::utf8FromPath(file), reasonOf(error)});
}

std::string writeFailureText(const std::filesystem::path& file, const std::error_code& error) {
    return fillText(Text("*791"), {platform::utf8FromPath(file), reasonOf(error)});
}

}  // namespace ui
