#pragma once
// The desktop's recently used list (GtkRecentManager, the freedesktop shared list): every
// document the window shows is added with this application as the one that used it, and
// the "Otevřít nedávné" submenu reads the newest Markdown documents back from it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov::gtk {

class RecentDocuments {
  public:
    // The page has read `path` to show it. Reading the same document again (a reload) adds
    // nothing; another document, or the first one again after it, is added.
    void document_shown(const std::string& path);

    // Answers the newest Markdown documents of the list that still exist, newest first.
    // Whether they exist is looked up on a thread of its own (a look at a hung mount never
    // returns); the answer comes on the main thread. While a look runs, no other starts and
    // the question goes unanswered.
    void documents(std::function<void(std::vector<std::string>)> answer);

  private:
    std::string last_;
    std::shared_ptr<bool> looking_ = std::make_shared<bool>(false);  // touched on the main thread only
};

}  // namespace ov::gtk
