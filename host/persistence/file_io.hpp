#pragma once
// Reading and writing the small files the host keeps for itself in the per-user folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/result.hpp"

namespace ov {

// What reading a file found. Only a file that is missing or that was read may later be
// written over: anything else (a folder, a file without read permission) belongs to
// someone else, and the host leaves it alone.
struct FileContent {
    enum class Kind { missing, read, unreadable };
    Kind kind = Kind::missing;
    std::string bytes;    // Kind::read
    std::string failure;  // Kind::unreadable
};

FileContent read_file(const std::filesystem::path& file);

// Replaces `file` by `bytes` so that a crash or a full disk never leaves it half written:
// the bytes go to a new temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over `file`. Missing folders are created; a symbolic link is
// followed, so the file it points at is replaced and the link stays. On failure the old
// file is untouched and the temporary file removed; the error's text is "<path>: <reason>".
// Temporary files of `file` that writers killed mid-write left behind are removed first.
Status write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ov
