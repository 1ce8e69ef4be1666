#pragma once
// Watching one file on disk for changes. The GTK shell implements it with a GIO monitor
// (host/gtk/gtk.file_monitor.hpp); unit tests use a fake. Main thread only.
#include <functional>
#include <string>

namespace ov {

enum class FileEvent {
    // The file's entry changed: written, created, deleted, or renamed to or from its name.
    changed,
    // The file's folder went away; the watch has ended.
    folder_gone,
};

class FileMonitor {
  public:
    virtual ~FileMonitor() = default;

    // Watches the file at `path` until `stop` or the next `watch`, also after it was
    // replaced by a rename over it, deleted or created anew: `report` gets every event.
    // False when the file's folder cannot be watched (nothing is reported then).
    virtual bool watch(const std::string& path, std::function<void(FileEvent)> report) = 0;
    virtual void stop() = 0;
};

}  // namespace ov
