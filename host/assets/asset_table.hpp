#pragma once
// The page's files as compiled into the program, looked up by key ("/styles.css") and
// decompressed on every read; nothing is cached.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/assets/embedded_asset.hpp"

namespace ov {

class AssetTable {
  public:
    explicit AssetTable(std::span<const EmbeddedAsset> assets);

    // Exact, case-sensitive match on the key.
    bool contains(std::string_view key) const;

    // The decompressed bytes; nullopt when the key is absent or its bytes do not decompress.
    std::optional<std::string> read(std::string_view key) const;

  private:
    std::map<std::string_view, std::span<const unsigned char>, std::less<>> assets_;
};

// Decompresses a whole Brotli stream; nullopt when it is corrupt or truncated.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> compressed);

}  // namespace ov
