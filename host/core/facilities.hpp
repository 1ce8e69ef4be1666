#pragma once
// The platform services that the bridge reaches. The GTK shell implements them
// (host/gtk/); unit tests use fakes. Every callback runs on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/json.hpp"
#include "host/core/result.hpp"

namespace ov {

// The window that shows the page, with its webview.
class ShellWindow {
  public:
    virtual ~ShellWindow() = default;

    // The window's label in the configuration ("main").
    virtual std::string label() const = 0;

    // A read-only query of the window by operation name ("title", "theme", "inner_size",
    // "is_maximized", ...). Answers std::nullopt for a name the shell does not know.
    virtual std::optional<Json> query(std::string_view name) const = 0;

    virtual void set_title(const std::string& title) = 0;
    // "light", "dark", or std::nullopt to follow the system.
    virtual void set_theme(const std::optional<std::string>& theme) = 0;
    virtual void close() = 0;

    // Starts the system print dialog for the webview, attached to the window, and returns
    // at once (before the dialog closes). An error when the window cannot be reached.
    virtual Status print_page() = 0;

    // Writes the PDF of the webview's current content to `path` (A4) and calls `done` once
    // the file is complete, or with the error.
    virtual void export_pdf(const std::string& path, std::function<void(Status)> done) = 0;
};

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without dots
};

// What every file dialog is given.
struct FileDialogOptions {
    std::optional<std::string> title;
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
};

struct SaveDialogOptions : FileDialogOptions {};

struct OpenDialogOptions : FileDialogOptions {
    bool multiple = false;
    bool directory = false;
};

struct MessageDialogOptions {
    std::string message;
    std::optional<std::string> title;
    std::string kind = "info";  // "info", "warning" or "error"
};

// Native dialogs, modal for the window. Each callback runs once the dialog has closed.
class DialogFacility {
  public:
    virtual ~DialogFacility() = default;
    // The chosen path, or std::nullopt when the user cancelled.
    virtual void save(const SaveDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) = 0;
    // The chosen paths (empty when cancelled).
    virtual void open(const OpenDialogOptions& options,
                      std::function<void(std::vector<std::string>)> done) = 0;
    virtual void message(const MessageDialogOptions& options, std::function<void()> done) = 0;
};

// Hands addresses and files to the desktop.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // Opens the address with the system's default handler.
    virtual Status open_url(const std::string& url) = 0;
    // Shows the file in the system's file manager.
    virtual Status reveal(const std::string& path) = 0;
};

// Delivers a host event to the page: the page's bridge calls every handler it registered
// for `event` with the parsed payload.
class EventDelivery {
  public:
    virtual ~EventDelivery() = default;
    virtual void deliver(const std::string& event, const std::string& payload_json) = 0;
};

}  // namespace ov
