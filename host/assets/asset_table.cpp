/*
 * Indexes the embedded assets by key and decompresses one Brotli stream per read. The table stores
 * only views, so the memory behind the keys and compressed bytes must outlive it. A read looks up
 * the key and passes the bytes to brotli_decompress, which creates a decoder for that one call and
 * grows the output until the stream ends.
 */
#include "host/assets/asset_table.hpp"

#include <brotli/decode.h>

#include <memory>

namespace ov {

namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

constexpr std::size_t kFirstChunk = 64 * 1024;

}  // namespace

AssetTable::AssetTable(std::span<const EmbeddedAsset> assets) {
    // When two assets share a key, emplace keeps the first and ignores the later one.
    for (const EmbeddedAsset& asset : assets) assets_.emplace(asset.key, asset.compressed);
}

bool AssetTable::contains(std::string_view key) const {
    return assets_.find(key) != assets_.end();
}

std::optional<std::string> AssetTable::read(std::string_view key) const {
    const auto found = assets_.find(key);
    if (found == assets_.end()) return std::nullopt;
    return brotli_decompress(found->second);
}

std::optional<std::string> brotli_decompress(std::span<const unsigned char> compressed) {
    const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    std::size_t available_in = compressed.size();
    const std::uint8_t* next_in = compressed.data();
    std::string out(kFirstChunk, '\0');
    std::size_t written = 0;
    // The decoder advances next_in and available_in across passes, but the output pointer is
    // worked out anew each time, because resize may have moved the buffer.
    for (;;) {
        std::size_t available_out = out.size() - written;
        auto* next_out = reinterpret_cast<std::uint8_t*>(out.data() + written);
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        written = out.size() - available_out;
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Trailing bytes after the stream's end mean the asset is not what was stored.
                if (available_in != 0) return std::nullopt;
                out.resize(written);
                return out;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                // 100 KiB of text fills the first 64 KiB, continues in a 128 KiB buffer and is
                // trimmed to 100 KiB on success.
                out.resize(out.size() * 2);
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
    }
}

}  // namespace ov
