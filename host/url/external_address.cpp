#include "host/url/external_address.hpp"

#include <glib.h>

#include <algorithm>

#include "host/core/ascii.hpp"
#include "host/url/percent.hpp"

namespace ov {
namespace {

bool is_attachment_parameter(std::string_view parameter) {
    const std::string name = percent_decode_bytes(parameter.substr(0, parameter.find('=')));
    return g_ascii_strcasecmp(name.c_str(), "attach") == 0 ||
           g_ascii_strcasecmp(name.c_str(), "attachment") == 0;
}

// The query of a mail address without its attachment parameters.
std::string mail_query_without_attachments(std::string_view query) {
    std::string kept;
    for (;;) {
        const std::size_t amp = query.find('&');
        const std::string_view parameter = query.substr(0, amp);
        if (!parameter.empty() && !is_attachment_parameter(parameter)) {
            if (!kept.empty()) kept += '&';
            kept += parameter;
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return kept;
}

}  // namespace

bool is_external_address(std::string_view url) {
    return std::any_of(kExternalSchemes.begin(), kExternalSchemes.end(),
                       [url](const ExternalScheme& scheme) {
                           return starts_with_ignoring_case(url, scheme.prefix);
                       });
}

std::string address_for_desktop(std::string_view url) {
    if (!starts_with_ignoring_case(url, "mailto:")) return std::string(url);
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) return std::string(url);
    // A mail address has no fragment: mail programs read everything after "?" as headers,
    // so a "#" does not end the parameters that are checked.
    std::string address(url.substr(0, question));
    const std::string query = mail_query_without_attachments(url.substr(question + 1));
    if (!query.empty()) address += "?" + query;
    return address;
}

}  // namespace ov
