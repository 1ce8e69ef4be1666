#pragma once
// The launch document converted in a child process while GTK and the web engine start (the
// host's main thread mostly waits for the web process then): the page, once it runs, takes
// the HTML made (of a long document, of its first screen) instead of starting its converter
// and converting. The child runs the page's own converter (launch-conversion.js) in a script
// engine of its own and can be stopped at any moment: a document the converter needs long
// for costs nothing but the child.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "host/core/json.hpp"
#include "host/files/unique_fd.hpp"

namespace ov::gtk {

class LaunchConversion {
  public:
    // Starts converting the document at `path` (none: nothing to convert): the whole, or the
    // first screen of a long one. Forks: call it while the process has one thread.
    static std::unique_ptr<LaunchConversion> start(const std::optional<std::string>& path);

    ~LaunchConversion();
    LaunchConversion(const LaunchConversion&) = delete;
    LaunchConversion& operator=(const LaunchConversion&) = delete;

    // The conversion, {text, answers} as the page's converter answers, once: null when it
    // is not finished (the child is stopped then), failed or was taken already.
    Json take();

  private:
    LaunchConversion(pid_t child, UniqueFd output);
    bool drain();  // reads what the child wrote; true once it has closed its end
    void stop();

    pid_t child_ = -1;
    UniqueFd output_;  // the pipe's end the child writes its answer to
    unsigned watch_ = 0;     // the source that reads the child's output as it comes
    unsigned deadline_ = 0;  // the source that stops a child nobody took from
    bool closed_ = false;
    std::string written_;
};

}  // namespace ov::gtk
