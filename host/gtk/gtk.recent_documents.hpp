#pragma once
// The desktop's recently used list (GtkRecentManager, the freedesktop shared list): every
// document the window shows is added with this application as the one that used it, and
// the "Otevřít nedávné" submenu reads the newest Markdown documents back from it.
#include <string>
#include <vector>

namespace ov::gtk {

class RecentDocuments {
  public:
    // The page has read `path` to show it. Reading the same document again (a reload) adds
    // nothing; another document, or the first one again after it, is added.
    void document_shown(const std::string& path);

    // The newest Markdown documents of the list that still exist, newest first.
    std::vector<std::string> documents() const;

  private:
    std::string last_;
};

}  // namespace ov::gtk
