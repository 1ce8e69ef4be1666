#include "host/core/os_error.hpp"

#include <locale.h>
#include <string.h>

#include <cerrno>

namespace ov {
namespace {

// The "C" locale, so that messages stay English when the user runs a Czech desktop.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

std::string os_error_text(int errnum) {
    const locale_t locale = c_locale();
    const char* message = locale ? strerror_l(errnum, locale) : strerror(errnum);
    return std::string(message) + " (os error " + std::to_string(errnum) + ")";
}

ErrorKind error_kind_of(int errnum) {
    switch (errnum) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:  // no file can have such a name
            return ErrorKind::not_found;
        case EACCES:
        case EPERM:
            return ErrorKind::permission_denied;
        case EISDIR:
            return ErrorKind::not_regular_file;
        default:
            return ErrorKind::io;
    }
}

Error os_error(const std::string& path, int errnum) {
    return Error{error_kind_of(errnum), path + ": " + os_error_text(errnum)};
}

}  // namespace ov
