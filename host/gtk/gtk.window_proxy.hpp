#pragma once
// The bridge's view of the window: forwards to the main window while it exists and reports
// the window as gone afterwards (or before it is created).
#include <functional>

#include "host/core/facilities.hpp"
#include "host/gtk/gtk.main_window.hpp"

namespace ov::gtk {

class WindowProxy final : public ShellWindow {
  public:
    explicit WindowProxy(std::function<MainWindow*()> window) : window_(std::move(window)) {}

    std::string label() const override;
    std::optional<Json> query(std::string_view name) const override;
    void set_title(const std::string& title) override;
    void set_theme(const std::optional<std::string>& theme) override;
    void close() override;
    Status print_page() override;
    void export_pdf(const std::string& path, std::optional<pdf::Navigation> navigation,
                    std::function<void(Status)> done) override;

  private:
    std::function<MainWindow*()> window_;
};

}  // namespace ov::gtk
