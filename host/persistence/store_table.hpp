#pragma once
// The table of open settings stores: one store per file, so that opening the same path
// again (also from a reloaded page) finds the same store with its unwritten changes.
// A store lives until the table ends; its handle (`rid`, from 1) stays valid until then.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/persistence/settings_store.hpp"
#include "host/core/facilities.hpp"

namespace ov {

// The page's "autoSave: true": write 100 ms after the last change.
inline constexpr std::chrono::milliseconds kDefaultAutoSaveDelay{100};

using StoreId = std::uint32_t;

struct StoreOpening {
    StoreId rid = 0;      // 0 when the store could not be opened
    std::string failure;  // why not
};

class StoreTable {
  public:
    // `folder` is the per-user folder that relative store paths are resolved against;
    // unset when it could not be found (no home folder), and then no store opens.
    StoreTable(std::optional<std::filesystem::path> folder, Timers& timers);

    // The open store of `path`, or a new one read from its file.
    StoreOpening open(std::string_view path, std::optional<std::chrono::milliseconds> auto_save);
    // The handle of the store of `path` if it is open.
    std::optional<StoreId> find(std::string_view path) const;
    // The store behind a handle, or null.
    SettingsStore* store(StoreId rid) const;

    // At the end of the application: every open store is written now, whether or not it
    // changed, and its pending automatic write cancelled. Answers the failures.
    std::vector<Error> save_all();

  private:
    // The file a store path names: a relative path inside the folder, without "..".
    std::optional<std::filesystem::path> resolve(std::string_view path, std::string& failure) const;

    std::optional<std::filesystem::path> folder_;
    Timers& timers_;
    std::vector<std::unique_ptr<SettingsStore>> stores_;  // handle = index + 1
};

}  // namespace ov
