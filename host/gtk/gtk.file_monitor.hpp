#pragma once
// Watches a file through a GIO monitor on its folder: a monitor on the file alone loses it
// when an editor renames a new file over it, one on the folder sees every name come and go.
#include <gio/gio.h>

#include <functional>
#include <string>

#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/core/facilities.hpp"

namespace ov::gtk {

class GioFileMonitor final : public FileMonitor {
  public:
    GioFileMonitor() = default;
    ~GioFileMonitor() override { stop(); }
    GioFileMonitor(const GioFileMonitor&) = delete;
    GioFileMonitor& operator=(const GioFileMonitor&) = delete;

    bool watch(const std::string& path, std::function<void(FileEvent)> report) override;
    void stop() override;

  private:
    void on_changed(GFile* file, GFile* other, GFileMonitorEvent event);

    GObjectPtr<GFileMonitor> monitor_;
    GObjectPtr<GFile> folder_;
    std::string name_;  // the file's name in the folder
    std::function<void(FileEvent)> report_;
    gulong handler_ = 0;
};

}  // namespace ov::gtk
