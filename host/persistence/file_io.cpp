#include "host/persistence/file_io.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <random>
#include <system_error>

#include "host/core/os_error.hpp"
#include "host/files/file_reader.hpp"
#include "host/files/unique_fd.hpp"

namespace ov {
namespace {

namespace fs = std::filesystem;

Error write_error(const fs::path& path, int error) {
    return os_error(path.string(), error);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// ".<name>.tmp-": what the temporary files of writes to <name> begin with; the writer's
// process id follows.
std::string temporary_prefix(const fs::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

// A name that no one else uses at the moment: O_EXCL makes the creation fail otherwise.
fs::path temporary_name(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    return target.parent_path() /
           (temporary_prefix(target) + std::to_string(::getpid()) + "-" +
            std::to_string(counter++) + "-" + std::to_string(random()));
}

// A process killed between creating its temporary file and the rename leaves the file
// behind. Those of writers that no longer run are removed; files of running writers (and
// of a process id that is in use again) are left alone.
void remove_abandoned_temporaries(const fs::path& target) {
    const std::string prefix = temporary_prefix(target);
    std::error_code error;
    for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* digits = name.data() + prefix.size();
        const char* name_end = name.data() + name.size();
        pid_t writer = 0;
        const auto [rest, parsed] = std::from_chars(digits, name_end, writer);
        if (parsed != std::errc{} || rest == name_end || *rest != '-' || writer <= 0) continue;
        if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
        ::unlink(entry->path().c_str());
    }
}

// The file a write really replaces: the target of a symbolic link, else the path itself.
Result<fs::path> write_target(const fs::path& file) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
    fs::path target = fs::canonical(file, error);
    if (error) return write_error(file, error.value());
    return target;
}

}  // namespace

FileContent read_file(const fs::path& file) {
    // The host's one reader: a FIFO in the file's place cannot stall the caller, and
    // anything but a regular file is refused.
    Result<RegularFile> opened = RegularFile::open(file.string());
    if (!opened.ok()) {
        if (opened.error().kind == ErrorKind::not_found) return {};
        return {FileContent::Kind::unreadable, {}, opened.error().text};
    }
    Result<std::string> bytes = opened.value().read_all();
    if (!bytes.ok()) return {FileContent::Kind::unreadable, {}, bytes.error().text};
    return {FileContent::Kind::read, std::move(bytes).take_value(), {}};
}

Status write_file_atomically(const fs::path& file, std::string_view bytes) {
    const Result<fs::path> resolved = write_target(file);
    if (!resolved.ok()) return resolved.error();
    const fs::path* target = &resolved.value();

    const fs::path folder = target->parent_path();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return write_error(folder, error.value());
    remove_abandoned_temporaries(*target);

    // Keep the permissions the user gave the old file.
    struct stat old {};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        return Error{ErrorKind::not_regular_file,
                     target->string() + ": " + std::string(kNotRegularFileText)};
    }

    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporary_name(*target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return write_error(folder, errno);
    }
    if (fd < 0) return write_error(folder, EEXIST);
    UniqueFd out(fd);

    const auto give_up = [&](int reason) -> Status {
        ::unlink(temporary.c_str());
        return write_error(*target, reason);
    };
    if (replacing && ::fchmod(out.get(), old.st_mode & 07777) != 0) return give_up(errno);
    if (!write_all(out.get(), bytes)) return give_up(errno);
    if (::fsync(out.get()) != 0) return give_up(errno);
    if (out.close() != 0) return give_up(errno);
    if (::rename(temporary.c_str(), target->c_str()) != 0) return give_up(errno);

    // Make the rename itself durable; a failure here no longer risks the file's content.
    UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) ::fsync(directory.get());
    return {};
}

}  // namespace ov
