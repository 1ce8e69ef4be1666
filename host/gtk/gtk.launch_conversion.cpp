#include "host/gtk/gtk.launch_conversion.hpp"

#include <fcntl.h>
#include <glib-unix.h>
#include <jsc/jsc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "host/assets/asset_table.hpp"
#include "host/assets/embedded_asset.hpp"
#include "host/commands/commands.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/gtk/gtk.startup_trace.hpp"

namespace ov::gtk {
namespace {

// A child nobody took from by then is stopped: the page asks within a second of the start.
constexpr unsigned kDeadlineSeconds = 10;

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// importScripts(url) of the converter's emoji table, as its worker loads it: the page's own
// script, read from the program.
void import_script(const char* url, JSCContext* context) {
    static const AssetTable assets{embedded_page_assets()};
    const std::optional<std::string> script = assets.read("/" + std::string(url ? url : ""));
    if (!script) {
        jsc_context_throw(context, "no such script");
        return;
    }
    GObjectPtr<JSCValue> ignored = adopt(jsc_context_evaluate(context, script->data(),
                                                              static_cast<gssize>(script->size())));
}

// The JSON text the converter answers for `text`, or nullopt when it fails.
std::optional<std::string> convert(const std::string& text) {
    GObjectPtr<JSCContext> context = adopt(jsc_context_new());
    JSCContext* js = context.get();
    GObjectPtr<JSCValue> self = adopt(jsc_context_get_global_object(js));
    jsc_context_set_value(js, "self", self.get());
    GObjectPtr<JSCValue> importer = adopt(jsc_value_new_function(
        js, "importScripts", G_CALLBACK(import_script), js, nullptr, G_TYPE_NONE, 1, G_TYPE_STRING));
    jsc_context_set_value(js, "importScripts", importer.get());
    const std::string_view converter = embedded_launch_converter();
    GObjectPtr<JSCValue> loaded =
        adopt(jsc_context_evaluate(js, converter.data(), static_cast<gssize>(converter.size())));
    if (jsc_context_get_exception(js) != nullptr) return std::nullopt;
    GObjectPtr<JSCValue> function = adopt(jsc_context_get_value(js, "ovConvertLaunchText"));
    GBytesPtr bytes(g_bytes_new_static(text.data(), text.size()));
    GObjectPtr<JSCValue> argument = adopt(jsc_value_new_string_from_bytes(js, bytes.get()));
    GObjectPtr<JSCValue> result = adopt(
        jsc_value_function_call(function.get(), JSC_TYPE_VALUE, argument.get(), G_TYPE_NONE));
    if (jsc_context_get_exception(js) != nullptr || !result || !jsc_value_is_string(result.get())) {
        return std::nullopt;
    }
    GBytesPtr answer(jsc_value_to_string_as_bytes(result.get()));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(answer.get(), &size));
    return std::string(data, size);
}

// The child: reads the document as the page's read does, converts it, writes the answer and
// ends without running anything of the parent's (no exit handlers, no destructors).
[[noreturn]] void convert_in_child(const std::string& path, int output) {
    Answer text = read_md_file(path);
    if (!text.ok() || !text.value().is_string()) _exit(1);
    const std::optional<std::string> answer = convert(text.value().get_ref<const std::string&>());
    _exit(answer && write_all(output, *answer) ? 0 : 1);
}

}  // namespace

std::unique_ptr<LaunchConversion> LaunchConversion::start(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::array<int, 2> pipe_ends{};
    if (!g_unix_open_pipe(pipe_ends.data(), FD_CLOEXEC, nullptr)) return nullptr;
    UniqueFd reading(pipe_ends[0]);
    // The parent's writing end closes on return, so that the output ends when the child ends.
    const UniqueFd writing(pipe_ends[1]);
    const pid_t child = fork();
    if (child == 0) {
        reading.close();
        convert_in_child(*path, writing.get());
    }
    if (child < 0) return nullptr;
    g_unix_set_fd_nonblocking(reading.get(), TRUE, nullptr);
    return std::unique_ptr<LaunchConversion>(new LaunchConversion(child, std::move(reading)));
}

LaunchConversion::LaunchConversion(pid_t child, UniqueFd output)
    : child_(child), output_(std::move(output)) {
    // Read as it comes, so that the child never waits on a full pipe.
    watch_ = g_unix_fd_add(output_.get(), GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
                           +[](int, GIOCondition, gpointer self) -> gboolean {
                               auto* conversion = static_cast<LaunchConversion*>(self);
                               if (!conversion->drain()) return G_SOURCE_CONTINUE;
                               trace_startup("launch-conversion", "written");
                               conversion->watch_ = 0;
                               return G_SOURCE_REMOVE;
                           },
                           this);
    deadline_ = g_timeout_add_seconds(kDeadlineSeconds, +[](gpointer self) -> gboolean {
        auto* conversion = static_cast<LaunchConversion*>(self);
        conversion->deadline_ = 0;
        conversion->stop();
        return G_SOURCE_REMOVE;
    }, this);
}

LaunchConversion::~LaunchConversion() {
    stop();
}

bool LaunchConversion::drain() {
    if (closed_) return true;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t n = read(output_.get(), buffer.data(), buffer.size());
        if (n > 0) {
            written_.append(buffer.data(), static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return false;
        } else {
            closed_ = true;  // the end of the output, or an error reading it
            return true;
        }
    }
}

Json LaunchConversion::take() {
    const bool finished = drain();
    std::string written = std::move(written_);
    written_.clear();
    // A child that closed its output has written everything and ends; one that has not is
    // still converting, and too late for this page.
    const bool whole = finished && output_.get() >= 0;
    stop();
    if (!whole) {
        trace_startup("launch-conversion", "late");
        return nullptr;
    }
    // Nothing written: nothing to convert ahead, the document could not be read, or the
    // converter failed; the page finds out itself.
    Json made = Json::parse(written, nullptr, false);
    if (!made.is_object() || !made.contains("text") || !made.at("text").is_string() ||
        !made.contains("answers") || !made.at("answers").is_array()) {
        trace_startup("launch-conversion", written.empty() ? "none" : "failed");
        return nullptr;
    }
    trace_startup("launch-conversion", "taken");
    return made;
}

// Stops the child (at once if it still runs), collects it, and closes the output.
void LaunchConversion::stop() {
    if (watch_ != 0) g_source_remove(watch_);
    if (deadline_ != 0) g_source_remove(deadline_);
    watch_ = deadline_ = 0;
    output_ = UniqueFd(-1);
    closed_ = true;
    if (child_ > 0) {
        kill(child_, SIGKILL);
        // Killed, or ended of itself: collected now, so that no zombie stays behind.
        while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    child_ = -1;
}

}  // namespace ov::gtk
