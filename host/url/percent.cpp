/*
 * Turns escapes into bytes first and checks UTF-8 only on the complete result. One character can
 * span several escapes, as "%C4%8D" does, so checking byte by byte would spoil valid text.
 */
#include "host/url/percent.hpp"

#include <glib.h>

namespace ov {

namespace {

int hex_value(char c) {
    return g_ascii_isxdigit(c) ? g_ascii_xdigit_value(c) : -1;
}

// g_utf8_make_valid treats NUL as invalid, so it is applied to the stretches between NULs.
void append_valid(std::string& out, std::string_view stretch) {
    if (stretch.empty()) return;
    g_autofree gchar* valid =
        g_utf8_make_valid(stretch.data(), static_cast<gssize>(stretch.size()));
    out += valid;
}

}  // namespace

std::string percent_decode_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a "%" or "%4" at the end stays literal.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, a "/". Skipping both digits keeps the output from
                // being decoded again: "%2541" yields "%41".
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string make_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t start = 0;
    for (std::size_t nul = bytes.find('\0'); nul != std::string_view::npos;
         nul = bytes.find('\0', start)) {
        append_valid(out, bytes.substr(start, nul - start));
        out += '\0';
        start = nul + 1;
    }
    // The stretch after the last NUL, or the whole text when it has none.
    append_valid(out, bytes.substr(start));
    return out;
}

std::string percent_decode_lossy(std::string_view text) {
    return make_valid_utf8(percent_decode_bytes(text));
}

}  // namespace ov
