#pragma once
// Native file choosers and message boxes, modal for the viewer's window.
#include <gtk/gtk.h>

#include <functional>

#include "host/core/facilities.hpp"

namespace ov::gtk {

class GtkDialogs final : public DialogFacility {
  public:
    // `parent` gives the window the dialogs attach to; it may answer null while no window exists.
    explicit GtkDialogs(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

    void save(const SaveDialogOptions& options,
              std::function<void(std::optional<std::string>)> done) override;
    void open(const OpenDialogOptions& options,
              std::function<void(std::vector<std::string>)> done) override;
    void message(const MessageDialogOptions& options, std::function<void()> done) override;

  private:
    std::function<GtkWindow*()> parent_;
};

}  // namespace ov::gtk
