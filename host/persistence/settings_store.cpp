/*
 * Holds the settings in a JSON object and sends its changes through `changed`, which swaps a
 * waiting timer for a new one. The timer ends in `write`, and so does a direct `save`. `reload`
 * fills the map and, through `foreign_`, also decides whether `write` may touch the file at all.
 */
#include "host/persistence/settings_store.hpp"

#include "host/persistence/pretty_json.hpp"

namespace ov {

SettingsStore::SettingsStore(std::filesystem::path file, Timers& timers,
                             std::optional<std::chrono::milliseconds> auto_save)
    : file_(std::move(file)), timers_(timers), auto_save_(auto_save) {
    reload();
}

SettingsStore::~SettingsStore() {
    // The timer's callback captures `this`, so it must not outlive the store. Nothing is written
    // here: changes still waiting are lost unless `save` ran before.
    cancel_pending();
}

std::optional<SettingsStore::Json> SettingsStore::get(const std::string& key) const {
    const auto found = map_.find(key);
    if (found == map_.end()) return std::nullopt;
    return *found;
}

bool SettingsStore::has(const std::string& key) const {
    return map_.contains(key);
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map_.items()) keys.push_back(key);
    return keys;
}

std::vector<SettingsStore::Json> SettingsStore::values() const {
    std::vector<Json> values;
    for (const auto& [key, value] : map_.items()) values.push_back(value);
    return values;
}

std::vector<std::pair<std::string, SettingsStore::Json>> SettingsStore::entries() const {
    std::vector<std::pair<std::string, Json>> entries;
    for (const auto& [key, value] : map_.items()) entries.emplace_back(key, value);
    return entries;
}

void SettingsStore::set(const std::string& key, Json value) {
    map_[key] = std::move(value);
    changed();
}

bool SettingsStore::erase(const std::string& key) {
    // Erasing an absent key changes nothing, so it neither starts nor postpones a write.
    if (map_.erase(key) == 0) return false;
    changed();
    return true;
}

void SettingsStore::clear() {
    map_ = Json::object();
    changed();
}

void SettingsStore::reset() {
    clear();
}

void SettingsStore::reload() {
    map_ = Json::object();
    foreign_.clear();
    FileContent content = read_file(file_);
    if (content.kind == FileContent::Kind::unreadable) {
        foreign_ = std::move(content.failure);
        return;
    }
    if (content.kind != FileContent::Kind::read) return;
    // Damaged text gives a discarded value instead of an exception. That is not an object, so the
    // map stays empty, and since `foreign_` is empty too, the next write replaces the file.
    Json parsed = Json::parse(content.bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) map_ = std::move(parsed);
}

Status SettingsStore::save() {
    // The write below holds all changes so far, so the waiting one would only repeat it.
    cancel_pending();
    return write();
}

void SettingsStore::changed() {
    if (!auto_save_) return;
    cancel_pending();
    pending_ = timers_.start(*auto_save_, [this] { auto_save_due(); });
}

void SettingsStore::auto_save_due() {
    // Idle first, so that a change made from here on starts a new wait.
    pending_ = 0;
    auto_save_failure_ = write();
}

void SettingsStore::cancel_pending() {
    if (pending_ != 0) timers_.cancel(std::exchange(pending_, 0));
}

Status SettingsStore::write() const {
    if (!foreign_.empty()) {
        return Error{ErrorKind::io, foreign_ + " (left as it is: it could not be read)"};
    }
    return write_file_atomically(file_, pretty_json(map_));
}

}  // namespace ov
