/*
 * Adds shown documents to the desktop's recently used list and reads them back. Additions go to
 * GTK's default manager on the calling thread. A query copies the entries out there too, lets a
 * detached thread probe the disk for them and posts the picked paths to the main thread. The
 * shared flag looking_ is set before that thread starts and cleared just before the answer runs.
 */
#include "host/gtk/gtk.recent_documents.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <thread>

#include "host/config/app_config.hpp"
#include "host/gtk/gtk.gobject_ptr.hpp"
#include "host/gtk/gtk.main_thread.hpp"
#include "host/navigation/recent_documents.hpp"

namespace ov::gtk {

void RecentDocuments::document_shown(const std::string& path) {
    if (path == last_) return;
    last_ = path;
    // A path typed on the command line is relative to the working folder; the list holds URIs.
    g_autofree char* absolute = g_canonicalize_filename(path.c_str(), nullptr);
    g_autofree char* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    if (!uri) return;
    const std::string name(app_config.identity.product_name);
    // The GTK struct only borrows its strings, so this copy has to live until the add call below
    // has returned.
    GtkRecentData data{};
    data.mime_type = const_cast<char*>("text/markdown");
    data.app_name = const_cast<char*>(name.c_str());
    data.app_exec = const_cast<char*>("ov-md-viewer %u");
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
}

void RecentDocuments::documents(std::function<void(std::vector<std::string>)> answer) {
    if (*looking_) return;
    std::vector<RecentEntry> entries;
    const RecentListPtr items(gtk_recent_manager_get_items(gtk_recent_manager_get_default()));
    for (GList* item = items.get(); item; item = item->next) {
        auto* info = static_cast<GtkRecentInfo*>(item->data);
        const char* uri = gtk_recent_info_get_uri(info);
        // The newest of the times it was added, changed or visited.
        const std::int64_t used = std::max({static_cast<std::int64_t>(gtk_recent_info_get_added(info)),
                                            static_cast<std::int64_t>(gtk_recent_info_get_modified(info)),
                                            static_cast<std::int64_t>(gtk_recent_info_get_visited(info))});
        if (uri) entries.push_back({uri, used});
    }
    *looking_ = true;
    // The thread captures the shared flag and not the object itself, so it touches no freed member
    // if RecentDocuments is destroyed during a slow look.
    std::thread([entries = std::move(entries), answer = std::move(answer), looking = looking_]() mutable {
        std::vector<std::string> paths = pick_recent_documents(std::move(entries), probe_disk);
        post_to_main_thread([paths = std::move(paths), answer = std::move(answer), looking]() {
            *looking = false;
            // Runs after the flag is cleared, so the callback may ask for the list again at once.
            answer(paths);
        });
    }).detach();
}

}  // namespace ov::gtk
