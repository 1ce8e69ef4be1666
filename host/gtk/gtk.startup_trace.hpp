#pragma once
// Start-up milestones for benchmarks: with OV_TRACE_STARTUP naming a file, each milestone
// appends "ov-trace <pid> <ms since the process started> <what> [detail]" to it. Off otherwise.

namespace ov::gtk {

bool startup_traced();
void trace_startup(const char* what, const char* detail = nullptr);

}  // namespace ov::gtk
