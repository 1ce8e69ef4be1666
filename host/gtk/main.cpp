#include <cstdio>

#include "host/cli/command_line.hpp"
#include "host/gtk/gtk.application.hpp"
#include "host/gtk/gtk.startup_trace.hpp"

int main(int argc, char** argv) {
    ov::gtk::trace_startup("main");
    // Options are answered before GTK starts, so they need no display.
    if (const auto exit = ov::early_exit(ov::command_line_arguments(argc, argv))) {
        std::fputs(exit->out.c_str(), stdout);
        std::fputs(exit->err.c_str(), stderr);
        return exit->status;
    }
    return ov::gtk::run(argc, argv);
}
