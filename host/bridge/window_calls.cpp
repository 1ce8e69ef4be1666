/*
 * Runs the window operations on the ShellWindow: changing title or theme, closing, and read-only
 * queries. Arguments are checked before the window is touched, and changes answer null. A name
 * that matches no fixed operation is tried as a query before it is refused.
 */
#include "host/bridge/facility_calls.hpp"
#include "host/core/arguments.hpp"
#include "host/core/window_operations.hpp"

namespace ov {
namespace {

const std::string kOperationFamily = "window.";

void set_theme(const Json& args, ShellWindow& window, const Reply& reply) {
    ArgumentReader reader(kOperationFamily + "set_theme", args);
    std::optional<std::string> theme = reader.optional_string("theme");
    // An absent theme skips this check and reaches the window as an empty optional, unlike an
    // unknown name such as "blue", which is refused.
    if (!reader.failed() && theme && *theme != "light" && *theme != "dark") {
        reader.reject("theme", "unknown theme \"" + *theme +
                                   "\", expected \"light\", \"dark\" "
                                   "or null");
    }
    if (reader.failed()) return reply(reader.error());
    window.set_theme(theme);
    reply(Json(nullptr));
}

}  // namespace

void call_window_operation(std::string_view name, const Json& args, ShellWindow& window,
                           const Reply& reply) {
    if (name == "set_title") {
        ArgumentReader reader(kOperationFamily + "set_title", args);
        std::optional<std::string> title = reader.string("title");
        if (!title) return reply(reader.error());
        window.set_title(*title);
        reply(Json(nullptr));
    } else if (name == "set_theme") {
        set_theme(args, window, reply);
    } else if (name == "close") {
        window.close();
        reply(Json(nullptr));
    } else if (name == "get_all_windows") {
        // The list holds just this window's label, for example ["main"].
        reply(Json(Json::array({window.label()})));
    } else if (std::optional<Json> value =
                   is_window_query(name) ? window.query(name) : std::nullopt) {
        // Only names accepted by is_window_query reach the window, and a query it answers with
        // nullopt ends in the error below.
        reply(Json(std::move(*value)));
    } else {
        reply(Error{ErrorKind::unsupported,
                    kOperationFamily + std::string(name) + " is not supported by this window"});
    }
}

}  // namespace ov
