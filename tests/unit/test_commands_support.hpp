#pragma once
// Temporary folders and files for the command tests.
#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace ov::test {

class TempDir {
  public:
    TempDir() {
        g_autofree gchar* made = g_dir_make_tmp("ov-commands-XXXXXX", nullptr);
        path_ = made ? made : "";
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }

    // Writes `bytes` to the file `name` in the folder and returns its full path.
    std::string write(const std::string& name, std::string_view bytes) const {
        const std::string full = path_ + "/" + name;
        std::ofstream(full, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return full;
    }

  private:
    std::string path_;
};

// Makes `path` the working directory for the lifetime of the object.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::string& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

}  // namespace ov::test
