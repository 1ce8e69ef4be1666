#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/commands/commands.hpp"
#include "host/files/file_reader.hpp"

namespace ov {
namespace {

// Valid UTF-8 as a whole. GLib treats NUL as the end of text; a NUL byte is valid UTF-8,
// so validation continues after each one.
bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        const gchar* end = nullptr;
        if (g_utf8_validate_len(text.data(), text.size(), &end)) return true;
        const auto valid = static_cast<std::size_t>(end - text.data());
        if (text[valid] != '\0') return false;
        text.remove_prefix(valid + 1);
    }
    return true;
}

// Base64 built piece by piece straight into the answer's string: GLib writes into a
// buffer the caller provides, and the buffer is sized once from the expected input.
class Base64Text {
  public:
    void expect(std::size_t bytes) { make_room(encoded_bound(bytes)); }

    void append(std::string_view bytes) {
        make_room(encoded_bound(bytes.size()));
        const auto* in = reinterpret_cast<const guchar*>(bytes.data());
        written_ +=
            g_base64_encode_step(in, bytes.size(), FALSE, text_.data() + written_, &state_, &save_);
    }

    std::string finish() && {
        make_room(kCloseBytes);
        written_ += g_base64_encode_close(FALSE, text_.data() + written_, &state_, &save_);
        text_.resize(written_);
        return std::move(text_);
    }

  private:
    static constexpr std::size_t kCloseBytes = 4;

    // What GLib may write for `bytes` more input, the carried-over state included.
    static std::size_t encoded_bound(std::size_t bytes) { return (bytes / 3 + 1) * 4 + 4; }

    // Grows by doubling, so that a file longer than it claimed costs few reallocations.
    void make_room(std::size_t more) {
        const std::size_t needed = written_ + more;
        if (needed > text_.size()) text_.resize(std::max(needed, text_.size() * 2));
    }

    std::string text_;
    std::size_t written_ = 0;
    gint state_ = 0;
    gint save_ = 0;
};

// One decimal: "33.0".
std::string fmt_mib(double mib) {
    std::array<char, 32> text{};
    g_ascii_formatd(text.data(), text.size(), "%.1f", mib);
    return text.data();
}

// The error for a file above a size limit: "<path>: 33.0 MiB is too large to show (at most
// 16 MiB)".
Error too_large(const std::string& path, std::uint64_t size, std::uint64_t limit,
                std::string_view what) {
    constexpr double kMiB = 1024.0 * 1024.0;
    return Error{ErrorKind::invalid_data,
                 path + ": " + fmt_mib(static_cast<double>(size) / kMiB) + " MiB is too large to " +
                     std::string(what) + " (at most " + std::to_string(limit / (1024 * 1024)) +
                     " MiB)"};
}

}  // namespace

Answer read_md_file(const std::string& path) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file.ok()) return std::move(file).take_error();
    if (file.value().size() > kMaxDocumentBytes) {
        return too_large(path, file.value().size(), kMaxDocumentBytes, "show");
    }
    Result<std::string> read = file.value().read_all();
    if (!read.ok()) return std::move(read).take_error();
    if (read.value().size() > kMaxDocumentBytes) {
        return too_large(path, read.value().size(), kMaxDocumentBytes, "show");
    }
    if (!is_utf8(read.value())) {
        return Error{ErrorKind::invalid_data, path + ": stream did not contain valid UTF-8"};
    }
    return Json(std::move(read).take_value());
}

// The file is encoded as it is read: only the Base64 text is ever held whole. A file that
// grows past the limit while it is read is refused as well.
Answer read_file_base64(const std::string& path) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file.ok()) return std::move(file).take_error();
    if (file.value().size() > kMaxInlineImageBytes) {
        return too_large(path, file.value().size(), kMaxInlineImageBytes, "inline");
    }
    Base64Text text;
    std::uint64_t bytes = 0;
    Status read = file.value().read_pieces(
        FilePieces{[&text](std::size_t size) { text.expect(size); },
                   [&text, &bytes](std::string_view piece) {
                       bytes += piece.size();
                       if (bytes <= kMaxInlineImageBytes) text.append(piece);
                   }});
    if (!read.ok()) return std::move(read).take_error();
    if (bytes > kMaxInlineImageBytes) return too_large(path, bytes, kMaxInlineImageBytes, "inline");
    return Json(std::move(text).finish());
}

}  // namespace ov
