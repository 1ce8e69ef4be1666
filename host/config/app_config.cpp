#include "host/config/app_config.hpp"

namespace ov {
namespace {

// True when `whole` is the concatenation of `parts`.
constexpr bool joins(std::string_view whole, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (!whole.starts_with(part)) return false;
        whole.remove_prefix(part.size());
    }
    return whole.empty();
}

}  // namespace

// The build system stamps the project version into the core; both must agree.
static_assert(std::string_view(OV_VERSION) == app_config.identity.version,
              "project version and configuration record disagree");

static_assert(joins(kAppOrigin, {kAppScheme, "://", kSchemeHost}),
              "the page's origin is its scheme and host");
static_assert(joins(kAppEntryUrl, {kAppOrigin, "/", app_config.window.entry_document}),
              "the window loads the entry document of the page's origin");

}  // namespace ov
