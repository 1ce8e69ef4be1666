/*
 * Keeps the stores in a vector that only grows, which makes position plus one a lasting handle,
 * while the unique_ptr keeps each store's address fixed as the vector moves its elements. `open`
 * and `find` both send the path through `resolve`, so different spellings of one file meet in the
 * same store.
 */
#include "host/persistence/store_table.hpp"

namespace ov {

namespace fs = std::filesystem;

StoreTable::StoreTable(std::optional<fs::path> folder, Timers& timers)
    : folder_(std::move(folder)), timers_(timers) {}

std::optional<fs::path> StoreTable::resolve(std::string_view path, std::string& failure) const {
    if (!folder_) {
        failure = "cannot find the folder for settings: neither XDG_CONFIG_HOME nor HOME is set";
        return std::nullopt;
    }
    // Normalizing first lets ".." be judged by where it leads: "a/../b.json" becomes "b.json" and
    // passes, "a/../../b.json" becomes "../b.json" and is refused. A path ending in a slash has no
    // file name and is refused too.
    const fs::path relative = fs::path(path).lexically_normal();
    const bool inside = !path.empty() && relative.is_relative() && relative.has_filename() &&
                        *relative.begin() != "..";
    if (!inside) {
        failure = "invalid store path `" + std::string(path) +
                  "`: must name a file inside the settings folder";
        return std::nullopt;
    }
    return *folder_ / relative;
}

StoreOpening StoreTable::open(std::string_view path,
                              std::optional<std::chrono::milliseconds> auto_save) {
    StoreOpening opening;
    const auto file = resolve(path, opening.failure);
    if (!file) return opening;
    // A store that is already open keeps the delay it was created with; `auto_save` is then
    // ignored.
    if (const auto known = find(path)) {
        opening.rid = *known;
        return opening;
    }
    stores_.push_back(std::make_unique<SettingsStore>(*file, timers_, auto_save));
    opening.rid = static_cast<StoreId>(stores_.size());
    return opening;
}

std::optional<StoreId> StoreTable::find(std::string_view path) const {
    std::string ignored;
    const auto file = resolve(path, ignored);
    if (!file) return std::nullopt;
    for (std::size_t index = 0; index < stores_.size(); ++index) {
        if (stores_[index]->file() == *file) return static_cast<StoreId>(index + 1);
    }
    return std::nullopt;
}

SettingsStore* StoreTable::store(StoreId rid) const {
    if (rid == 0 || rid > stores_.size()) return nullptr;
    return stores_[rid - 1].get();
}

std::vector<Error> StoreTable::save_all() {
    std::vector<Error> failures;
    for (const auto& store : stores_) {
        // One failure does not stop the loop, so the remaining stores still get written.
        if (Status saved = store->save(); !saved.ok()) {
            failures.push_back(std::move(saved).take_error());
        }
    }
    return failures;
}

}  // namespace ov
