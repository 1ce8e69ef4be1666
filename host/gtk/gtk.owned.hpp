#pragma once
// One owner for every GLib-style handle: a std::unique_ptr whose deleter is the handle's own
// release function. GObjects use it through gtk.gobject_ptr.hpp; boxed and plain types (strings,
// errors, variants, user scripts, lists, ...) get an alias below.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace ov::gtk {

template <auto Release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* handle) const {
        if (handle) Release(handle);
    }
};

// `T*` released by `Release(T*)` when the owner goes.
template <typename T, auto Release>
using Owned = std::unique_ptr<T, ReleaseWith<Release>>;

inline void free_string_list(GSList* list) {
    g_slist_free_full(list, g_free);
}

inline void free_recent_list(GList* list) {
    g_list_free_full(list, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
}

using GCharPtr = Owned<char, g_free>;
using GStrvPtr = Owned<char*, g_strfreev>;
using GErrorPtr = Owned<GError, g_error_free>;
using GVariantPtr = Owned<GVariant, g_variant_unref>;
using GBytesPtr = Owned<GBytes, g_bytes_unref>;
using GStringListPtr = Owned<GSList, free_string_list>;  // a GSList of g_free'd strings
using GListPtr = Owned<GList, g_list_free>;                // a GList of borrowed pointers
using RecentListPtr = Owned<GList, free_recent_list>;      // a GList of GtkRecentInfo
using GtkPaperSizePtr = Owned<GtkPaperSize, gtk_paper_size_free>;
using SoupHeadersPtr = Owned<SoupMessageHeaders, soup_message_headers_unref>;
using UserScriptPtr = Owned<WebKitUserScript, webkit_user_script_unref>;
using ApplicationInfoPtr = Owned<WebKitApplicationInfo, webkit_application_info_unref>;
using ScriptMessageReplyPtr = Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

// Fills an owner from a C out-parameter (`GError**`, ...): the owner takes whatever the call
// stored once the full expression that made this proxy ends.
//     GErrorPtr error;
//     if (!g_some_call(..., out(error))) report(error->message);
template <typename Owner>
class OutParameter {
  public:
    explicit OutParameter(Owner& owner) : owner_(owner) {}
    ~OutParameter() { owner_.reset(raw_); }
    OutParameter(const OutParameter&) = delete;
    OutParameter& operator=(const OutParameter&) = delete;
    operator typename Owner::pointer*() { return &raw_; }

  private:
    Owner& owner_;
    typename Owner::pointer raw_ = nullptr;
};

template <typename Owner>
OutParameter<Owner> out(Owner& owner) {
    return OutParameter<Owner>(owner);
}

// Destroy notifiers for data handed to GLib with `std::unique_ptr::release()`: GLib owns it
// from then on and deletes it through these when the signal or object lets go of it.
template <typename T>
void delete_owned(gpointer data) {
    delete static_cast<T*>(data);
}

template <typename T>
void delete_owned_closure_data(gpointer data, GClosure*) {
    delete static_cast<T*>(data);
}

}  // namespace ov::gtk
