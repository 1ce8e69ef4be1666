#include "host/schemes/asset_scheme.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>

#include "host/files/percent.hpp"
#include "host/files/unique_fd.hpp"
#include "host/schemes/byte_ranges.hpp"
#include "host/schemes/content_type.hpp"
#include "host/schemes/page_policy.hpp"

namespace ov {

namespace {

bool has_parent_component(std::string_view path) {
    while (true) {
        const std::size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) return false;
        path.remove_prefix(slash + 1);
    }
}

int status_for_open_error(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:  // no file can have such a name
            return 404;
        case EACCES:
        case EPERM:
            return 403;
        default:
            return 500;
    }
}

// Reads up to `length` bytes at `offset`, stopping early only at the end of the file.
std::optional<std::string> read_at(int fd, std::uint64_t offset, std::uint64_t length) {
    std::string data;
    try {
        data.resize(length);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got =
            pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    data.resize(done);
    return data;
}

std::string content_range(const ByteRange& range, std::uint64_t size) {
    return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
           std::to_string(size);
}

class FileAnswer {
  public:
    explicit FileAnswer(std::string_view page_origin) {
        response_.add_header("Access-Control-Allow-Origin", std::string(page_origin));
        response_.add_header("Access-Control-Expose-Headers", "Content-Range, Accept-Ranges");
        response_.add_header("Content-Security-Policy",
                             std::string(kLocalFileContentSecurityPolicy));
        response_.add_header("X-Content-Type-Options", "nosniff");
    }

    Response failure(int status) && {
        response_.status = status;
        return std::move(response_);
    }

    Response file(int status, std::string_view type, std::string body) && {
        response_.status = status;
        response_.add_header("Content-Type", std::string(type));
        response_.add_header("Accept-Ranges", "bytes");
        response_.add_header("Cache-Control", "no-store");
        response_.body = std::move(body);
        return std::move(response_);
    }

    FileAnswer& header(std::string name, std::string value) {
        response_.add_header(std::move(name), std::move(value));
        return *this;
    }

  private:
    Response response_;
};

Response answer_ranges(FileAnswer answer, int fd, std::uint64_t size, std::string_view type,
                       const std::vector<ByteRange>& ranges) {
    if (ranges.size() == 1) {
        auto part = read_at(fd, ranges[0].first, ranges[0].length());
        if (!part || part->size() != ranges[0].length()) return std::move(answer).failure(500);
        answer.header("Content-Range", content_range(ranges[0], size));
        return std::move(answer).file(206, type, std::move(*part));
    }

    g_autofree gchar* uuid = g_uuid_string_random();
    const std::string boundary = std::string("ov-") + uuid;
    std::string body;
    for (const ByteRange& range : ranges) {
        auto part = read_at(fd, range.first, range.length());
        if (!part || part->size() != range.length()) return std::move(answer).failure(500);
        body += "--" + boundary + "\r\n";
        body += "Content-Type: " + std::string(type) + "\r\n";
        body += "Content-Range: " + content_range(range, size) + "\r\n\r\n";
        body += *part;
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return std::move(answer).file(206, "multipart/byteranges; boundary=" + boundary,
                                  std::move(body));
}

}  // namespace

Response answer_asset_request(std::string_view url_path,
                              std::optional<std::string_view> range_header,
                              std::string_view page_origin) {
    FileAnswer answer(page_origin);
    if (url_path.starts_with('/')) url_path.remove_prefix(1);
    const std::string path = percent_decode_lossy(url_path);

    if (has_parent_component(path)) return std::move(answer).failure(403);
    // Only absolute paths are in scope: a relative one would depend on the working folder.
    if (!path.starts_with('/')) return std::move(answer).failure(403);
    if (path.find('\0') != std::string::npos) return std::move(answer).failure(404);

    // One descriptor from open to the last read: what is checked is what is served.
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below anyway.
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::move(answer).failure(status_for_open_error(errno));
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::move(answer).failure(500);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);

    const auto leading = read_at(fd.get(), 0, std::min<std::uint64_t>(size, kSignatureLength));
    if (!leading) return std::move(answer).failure(500);
    const std::string_view type = content_type_for(path, *leading);

    const RangeSelection selection = select_ranges(range_header, size);
    switch (selection.kind) {
        case RangeSelection::Kind::unsatisfiable:
            answer.header("Content-Range", "bytes */" + std::to_string(size));
            return std::move(answer).file(416, type, {});
        case RangeSelection::Kind::partial:
            return answer_ranges(std::move(answer), fd.get(), size, type, selection.ranges);
        case RangeSelection::Kind::whole:
            break;
    }
    auto body = read_at(fd.get(), 0, size);
    if (!body) return std::move(answer).failure(500);
    return std::move(answer).file(200, type, std::move(*body));
}

}  // namespace ov
