#include "host/gtk/gtk.startup_trace.hpp"

#include <glib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/gtk/gtk.owned.hpp"

namespace ov::gtk {
namespace {

// The process's start on the boot clock, from /proc (clock ticks since boot), or -1.
double process_start_ms() {
    GCharPtr text;
    if (!g_file_get_contents("/proc/self/stat", out(text), nullptr, nullptr)) return -1;
    const std::string stat(text.get());
    // Fields after the command name (which may hold spaces) start behind the last ')'.
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos) return -1;
    // starttime is field 22; the space after ')' comes before field 3.
    for (int field = 3; field <= 22 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
    if (at == std::string::npos) return -1;
    const double ticks = g_ascii_strtod(stat.c_str() + at + 1, nullptr);
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double boot_clock_ms() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Opened on first use and kept until the process ends.
FILE* trace_file() {
    static const Owned<FILE, ::fclose> file = [] {
        const char* path = g_getenv("OV_TRACE_STARTUP");
        return Owned<FILE, ::fclose>(path && *path ? std::fopen(path, "a") : nullptr);
    }();
    return file.get();
}

}  // namespace

bool startup_traced() {
    return trace_file() != nullptr;
}

void trace_startup(const char* what, const char* detail) {
    FILE* const file = trace_file();
    if (!file) return;
    static const double start = process_start_ms();
    std::fprintf(file, "ov-trace %d %8.1f %s%s%s\n", static_cast<int>(getpid()),
                 boot_clock_ms() - start, what, detail ? " " : "", detail ? detail : "");
    std::fflush(file);
}

}  // namespace ov::gtk
