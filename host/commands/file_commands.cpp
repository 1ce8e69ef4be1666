#include <glib.h>

#include "host/commands/commands.hpp"
#include "host/commands/file_reading.hpp"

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

}  // namespace

std::string base64_encode(std::string_view bytes) {
    // GLib writes into a buffer the caller provides, so the text is built in place.
    std::string text((bytes.size() / 3 + 1) * 4 + 4, '\0');
    gint state = 0;
    gint save = 0;
    const auto* in = reinterpret_cast<const guchar*>(bytes.data());
    gsize written = g_base64_encode_step(in, bytes.size(), FALSE, text.data(), &state, &save);
    written += g_base64_encode_close(FALSE, text.data() + written, &state, &save);
    text.resize(written);
    return text;
}

Answer read_md_file(const std::string& path) {
    FileBytes read = read_whole_file(path);
    if (auto* error = std::get_if<IoError>(&read)) return Answer::error(std::move(error->text));
    auto& text = std::get<std::string>(read);
    if (!is_utf8(text)) return Answer::error(path + ": stream did not contain valid UTF-8");
    return Answer::value(std::move(text));
}

Answer read_file_base64(const std::string& path) {
    FileBytes read = read_whole_file(path);
    if (auto* error = std::get_if<IoError>(&read)) return Answer::error(std::move(error->text));
    return Answer::value(base64_encode(std::get<std::string>(read)));
}

}  // namespace ov
