#pragma once
// Owning handles for GObject references. Every reference the shell holds lives in one of
// these (or in another owner of gtk.owned.hpp), so it is released on every path.
#include <glib-object.h>

#include "host/gtk/gtk.owned.hpp"

namespace ov::gtk {

template <typename T>
using GObjectPtr = Owned<T, g_object_unref>;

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

}  // namespace ov::gtk
