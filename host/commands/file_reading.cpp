#include "host/commands/file_reading.hpp"

#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/unique_fd.hpp"

namespace ov {
namespace {

// The "C" locale, so that messages stay English when the user runs a Czech desktop.
locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

IoError io_error(const std::string& path, int errnum) {
    return IoError{path + ": " + os_error_text(errnum)};
}

}  // namespace

std::string os_error_text(int errnum) {
    const locale_t locale = c_locale();
    const char* message = locale ? strerror_l(errnum, locale) : strerror(errnum);
    return std::string(message) + " (os error " + std::to_string(errnum) + ")";
}

FileBytes read_whole_file(const std::string& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return io_error(path, errno);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return io_error(path, errno);

    // Size the buffer from fstat, but read until end of file: the file may change size
    // between the two, and some files (in /proc, pipes) report no size at all.
    std::string bytes;
    std::size_t filled = 0;
    bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 4096);
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return io_error(path, errno);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace ov
