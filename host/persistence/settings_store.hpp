#pragma once
// One settings file held in memory as a key-value map and written back to the file a short
// delay after the last change (a burst of changes makes one write holding the final values)
// and on a direct save. Used on the shell's main thread only, like the timers it runs on.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/persistence/file_io.hpp"
#include "host/core/facilities.hpp"

namespace ov {

class SettingsStore {
  public:
    using Json = nlohmann::json;

    // Reads `file` at once (see `reload`). With `auto_save` unset, only `save` writes.
    SettingsStore(std::filesystem::path file, Timers& timers,
                  std::optional<std::chrono::milliseconds> auto_save);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    const std::filesystem::path& file() const { return file_; }

    // The stored value (a stored null as null), or nothing when the key is absent.
    std::optional<Json> get(const std::string& key) const;
    bool has(const std::string& key) const;
    std::vector<std::string> keys() const;
    std::vector<Json> values() const;
    std::vector<std::pair<std::string, Json>> entries() const;
    std::size_t length() const { return map_.size(); }

    // Changes of the map; each one (re)starts the automatic write's delay.
    void set(const std::string& key, Json value);
    bool erase(const std::string& key);  // whether the key was there
    void clear();
    void reset();  // back to the defaults, and this store has none: the same as clear

    // Replaces the map by the file's content. A missing, unreadable, damaged or non-object
    // file gives an empty map, silently; the map's own changes not yet written are lost.
    void reload();
    // Cancels a pending automatic write and writes the whole map now.
    Status save();
    // The failure of the latest automatic write, once; success when it worked.
    Status take_auto_save_failure() { return std::exchange(auto_save_failure_, Status{}); }

  private:
    void changed();
    void auto_save_due();
    void cancel_pending();
    Status write() const;

    std::filesystem::path file_;
    Timers& timers_;
    std::optional<std::chrono::milliseconds> auto_save_;
    Json map_ = Json::object();
    // Why the file must not be written over: it exists but could not be read, so it is
    // not known to be ours. Empty when it was read or missing.
    std::string foreign_;
    Timers::Id pending_ = 0;
    Status auto_save_failure_;
};

}  // namespace ov
