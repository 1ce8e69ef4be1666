#pragma once
// What the fuzz targets share: a property check that stops the run with a message, the
// input as text, and a scratch folder of their own.
#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace ov::fuzz {

// A property of the code under test that failed: libFuzzer keeps the input that did it.
#define OV_FUZZ_CHECK(condition)                                                      \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, \
                         #condition);                                                 \
            std::abort();                                                             \
        }                                                                             \
    } while (false)

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// UTF-8 in which NUL counts as a character, as it does for the decoders (GLib refuses it).
inline bool is_utf8(std::string_view text) {
    std::string copy(text);
    for (char& c : copy) c = c == '\0' ? ' ' : c;
    return g_utf8_validate_len(copy.data(), copy.size(), nullptr);
}

// A folder made once per run, in memory when the machine offers /dev/shm, and removed when
// the run ends.
class ScratchFolder {
  public:
    ScratchFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : g_get_tmp_dir();
        std::string pattern = (base / "ov-fuzz-XXXXXX").string();
        if (g_mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace ov::fuzz
