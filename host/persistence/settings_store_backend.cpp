/*
 * Turns each bridge call into exactly one reply, given before `call` returns. `load` and
 * `get_store` look a store up by path and answer its handle; the other operations go to
 * `on_store`, which turns that handle back into a store. Arguments come through an
 * `ArgumentReader`, and its `failed` has to be asked before a value read from it is dereferenced.
 */
#include "host/persistence/settings_store_backend.hpp"

#include "host/core/arguments.hpp"

namespace ov {
namespace {

// "autoSave": true or absent → the default delay, false → no automatic write, a whole
// number → that many milliseconds.
std::optional<std::optional<std::chrono::milliseconds>> auto_save_delay(const Json& options,
                                                                        ArgumentReader& reader) {
    // The outer optional is empty when the options were rejected, the inner one when automatic
    // writing is off. So `false` gives a filled outer optional around an empty inner one, and 250
    // gives 250 ms.
    if (options.is_null()) return kDefaultAutoSaveDelay;
    if (!options.is_object()) {
        reader.reject("options",
                      "invalid type: " + describe_json_value(options) + ", expected a map");
        return std::nullopt;
    }
    const auto found = options.find("autoSave");
    // The comparison with true holds for a JSON boolean only: the number 1 goes on to the integer
    // branch and means 1 ms, just as 0 there means no delay rather than `false`.
    if (found == options.end() || found->is_null() || *found == true) return kDefaultAutoSaveDelay;
    if (*found == false) return std::optional<std::chrono::milliseconds>{};
    if (found->is_number_integer()) {
        // An unsigned number too large for the signed type comes out negative and fails the range
        // check as well. A number with a fraction part, even 100.0, does not get here and is
        // rejected below.
        const auto delay = found->get<std::int64_t>();
        if (delay >= 0 && delay <= 86'400'000) return std::chrono::milliseconds(delay);
    }
    reader.reject("options", "`autoSave` must be a boolean or a delay of 0 to 86400000 ms");
    return std::nullopt;
}

Json array_of(const auto& items) {
    Json array = Json::array();
    // A key-value pair becomes a two-element array, so `entries` answers [["a",1],["b",2]]. The
    // parentheses matter: braces could wrap an item that is already JSON in one more array.
    for (const auto& item : items) array.push_back(Json(item));
    return array;
}

}  // namespace

void SettingsStoreBackend::call(std::string_view operation, const Json& args, Reply reply) {
    if (operation == "load") return reply(open(operation, args));
    if (operation == "get_store") return reply(find(operation, args));
    reply(on_store(operation, args));
}

Answer SettingsStoreBackend::open(std::string_view operation, const Json& args) {
    ArgumentReader reader("store." + std::string(operation), args);
    const auto path = reader.string("path");
    const auto delay = auto_save_delay(reader.value("options"), reader);
    if (reader.failed()) return reader.error();
    const StoreOpening opening = stores_.open(*path, *delay);
    // Handles start at 1, so 0 is free to mark a failed opening.
    if (opening.rid == 0) return Error{ErrorKind::invalid_argument, opening.failure};
    return Json(opening.rid);
}

Answer SettingsStoreBackend::find(std::string_view operation, const Json& args) {
    ArgumentReader reader("store." + std::string(operation), args);
    const auto path = reader.string("path");
    if (reader.failed()) return reader.error();
    // A path that `open` would refuse is answered with null too, the same as one whose store is
    // not open.
    const auto rid = stores_.find(*path);
    return Json(rid ? Json(*rid) : Json(nullptr));
}

Answer SettingsStoreBackend::on_store(std::string_view operation, const Json& args) {
    const std::string name = "store." + std::string(operation);
    ArgumentReader reader(name, args);
    const auto rid = reader.integer("rid");
    if (reader.failed()) return reader.error();
    // The range is checked before the narrowing cast; without it 4294967297 would wrap to 1 and
    // reach another store.
    SettingsStore* store =
        *rid > 0 && *rid <= UINT32_MAX ? stores_.store(static_cast<StoreId>(*rid)) : nullptr;
    if (!store)
        return Error{ErrorKind::invalid_argument, "no settings store is open with the handle " + std::to_string(*rid)};

    if (operation == "keys") return Json(array_of(store->keys()));
    if (operation == "values") return Json(array_of(store->values()));
    if (operation == "entries") return Json(array_of(store->entries()));
    if (operation == "length") return Json(store->length());
    if (operation == "clear" || operation == "reset" || operation == "reload") {
        if (operation == "clear") store->clear();
        if (operation == "reset") store->reset();
        if (operation == "reload") store->reload();
        return Json(nullptr);
    }
    if (operation == "save") {
        if (Status saved = store->save(); !saved.ok()) return std::move(saved).take_error();
        return Json(nullptr);
    }
    // Unknown operations are turned away before the key is read, so a misspelt name is reported as
    // such and not as a missing key.
    if (operation != "get" && operation != "set" && operation != "has" && operation != "delete") {
        return Error{ErrorKind::unsupported, "command " + name + " not found"};
    }

    const auto key = reader.string("key");
    if (reader.failed()) return reader.error();
    if (operation == "get") {
        const auto value = store->get(*key);
        // `found` is sent apart from the value so that the page can tell a stored null from an
        // absent key.
        if (!value) return Json(Json{{"found", false}});
        return Json(Json{{"found", true}, {"value", *value}});
    }
    if (operation == "has") return Json(store->has(*key));
    if (operation == "delete") return Json(store->erase(*key));

    store->set(*key, reader.value("value"));
    // The map holds the value either way; a failed automatic write before this change is
    // told to the page here, the one answer it reads about its settings.
    if (Status earlier = store->take_auto_save_failure(); !earlier.ok()) {
        return std::move(earlier).take_error();
    }
    return Json(nullptr);
}

}  // namespace ov
