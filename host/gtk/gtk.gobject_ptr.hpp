#pragma once
// Owning handles for GLib/GObject references. Every reference the shell holds lives in
// one of these, so it is released on every path.
#include <glib-object.h>

#include <memory>

namespace ov::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns (a "transfer full" return value).
template <typename T>
GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object);
}

// Adds a reference of our own to an object someone else owns.
template <typename T>
GObjectPtr<T> retain(T* object) {
    return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const {
        if (error) g_error_free(error);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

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
