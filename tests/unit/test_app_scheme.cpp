#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/assets/asset_table.hpp"
#include "host/schemes/app_scheme.hpp"
#include "host/schemes/page_policy.hpp"

namespace ov {
namespace {

std::vector<unsigned char> compress(std::string_view text) {
    // The buffer is sized for the worst case, because Brotli output can be longer than a very
    // short or empty input.
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    // On the way in this is the room in the buffer, on the way out the number of bytes written,
    // which the resize below cuts to.
    std::size_t size = out.size();
    const bool ok = BrotliEncoderCompress(
        5, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, text.size(),
        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
    EXPECT_TRUE(ok);
    out.resize(size);
    return out;
}

// Owns the compressed bytes that the EmbeddedAsset views point into.
class FakeAssets {
  public:
    FakeAssets& add(std::string key, std::string_view content) {
        return add_raw(std::move(key), compress(content));
    }
    // Takes bytes as they are, so a test can plant data that is no valid Brotli stream; add() ends
    // here too, after compressing.
    FakeAssets& add_raw(std::string key, std::vector<unsigned char> bytes) {
        keys_.push_back(std::make_unique<std::string>(std::move(key)));
        bytes_.push_back(std::make_unique<std::vector<unsigned char>>(std::move(bytes)));
        // The entry refers to the heap copies just stored, not to the parameters, which are gone
        // after the call.
        assets_.push_back({*keys_.back(), *bytes_.back()});
        return *this;
    }
    AssetTable table() const { return AssetTable(assets_); }

  private:
    // Keys and contents sit behind unique_ptr so that their addresses hold when the outer vectors
    // grow or the whole object is moved. A short string keeps its characters inside itself, so
    // storing strings directly would leave earlier entries dangling after a reallocation.
    std::vector<std::unique_ptr<std::string>> keys_;
    std::vector<std::unique_ptr<std::vector<unsigned char>>> bytes_;
    std::vector<EmbeddedAsset> assets_;
};

// Eight signature bytes, then text. The static string also backs the views in the AppCase list, so
// it has to outlive the tests.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a png";

// The set has a target for each lookup step: /docs.html and /guide/index.html are reached without
// their endings, /index.html is the fallback, and /picture.dat has a name that says nothing of its
// PNG content.
FakeAssets page_assets() {
    FakeAssets assets;
    assets.add("/index.html", "<!doctype html><title>page</title>")
        .add("/styles.css", "body{}")
        .add("/main.js", "main();")
        .add("/lib/marked.min.js", "marked();")
        .add("/lib/github.min.css", ".hljs{}")
        .add("/docs.html", "<p>docs</p>")
        .add("/guide/index.html", "<p>guide</p>")
        .add("/data.json", "{}")
        .add("/module.mjs", "export {};")
        .add("/theme.less", "@a: 1;")
        .add("/favicon.ico", "not really an icon")
        .add("/blob.bin", "raw")
        .add("/logo.svg", "<svg/>")
        .add("/picture.dat", kPng)
        .add("/notes.txt", "plain words")
        .add("/Caps.css", "caps{}")
        .add("/my file.css", "spaced{}")
        .add("/ček.css", "czech{}");
    return assets;
}

struct AppCase {
    std::string_view path;
    std::string_view body;
    std::string_view type;
};

// Names each case after its request path in test reports.
void PrintTo(const AppCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class AppSchemeRouting : public testing::TestWithParam<AppCase> {};

// Fallbacks count as successes here: an unknown path answers 200 with the page document, so the
// body tells which asset was chosen.
TEST_P(AppSchemeRouting, ServesTheExpectedAssetAndType) {
    const FakeAssets assets = page_assets();
    const AssetTable table = assets.table();
    const AppCase& c = GetParam();

    const Response response = answer_app_request(c.path, table);

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.header("Content-Type"), c.type);
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "app://localhost");
}

constexpr std::string_view kIndex = "<!doctype html><title>page</title>";

// Paths are decoded before the lookup: "/st%79les.css" becomes "/styles.css", and %2F works as a
// slash. "/docs" has no asset of its own and is found as "/docs.html", "/guide" as
// "/guide/index.html". A trailing slash makes no difference, even after a file name.
INSTANTIATE_TEST_SUITE_P(
    Paths, AppSchemeRouting,
    testing::Values(
        AppCase{"/", kIndex, "text/html"}, AppCase{"", kIndex, "text/html"},
        AppCase{"/index.html", kIndex, "text/html"}, AppCase{"/styles.css", "body{}", "text/css"},
        AppCase{"/styles.css/", "body{}", "text/css"},
        AppCase{"/main.js", "main();", "text/javascript"},
        AppCase{"/lib/marked.min.js", "marked();", "text/javascript"},
        AppCase{"/lib/github.min.css", ".hljs{}", "text/css"},
        // No asset under lib, lib.html or lib/index.html: the page document.
        AppCase{"lib", kIndex, "text/html"}, AppCase{"/lib", kIndex, "text/html"},
        AppCase{"/lib/", kIndex, "text/html"}, AppCase{"/nowhere/at/all.js", kIndex, "text/html"},
        AppCase{"/docs", "<p>docs</p>", "text/html"},
        AppCase{"/guide", "<p>guide</p>", "text/html"},
        AppCase{"/guide/", "<p>guide</p>", "text/html"},
        AppCase{"/st%79les.css", "body{}", "text/css"},
        AppCase{"/my%20file.css", "spaced{}", "text/css"},
        AppCase{"/%C4%8Dek.css", "czech{}", "text/css"},
        AppCase{"/lib%2Fmarked.min.js", "marked();", "text/javascript"},
        // Lookups are case-sensitive.
        AppCase{"/caps.css", kIndex, "text/html"}, AppCase{"/Caps.css", "caps{}", "text/css"},
        // Malformed escapes are kept, so they find nothing.
        AppCase{"/styles%.css", kIndex, "text/html"}, AppCase{"/%00", kIndex, "text/html"},
        AppCase{"/data.json", "{}", "application/json"},
        AppCase{"/module.mjs", "export {};", "text/javascript"},
        AppCase{"/theme.less", "@a: 1;", "text/css"},
        AppCase{"/favicon.ico", "not really an icon", "image/vnd.microsoft.icon"},
        AppCase{"/blob.bin", "raw", "application/octet-stream"},
        AppCase{"/logo.svg", "<svg/>", "image/svg+xml"}, AppCase{"/picture.dat", kPng, "image/png"},
        AppCase{"/notes.txt", "plain words", "text/html"}));

// "/lib" gets the policy although no such asset exists, because the fallback sends the page
// document. Scripts, styles, images and data go without the header.
TEST(AppScheme, OnlyDocumentsCarryThePagePolicy) {
    const FakeAssets assets = page_assets();
    const AssetTable table = assets.table();

    EXPECT_EQ(answer_app_request("/", table).header("Content-Security-Policy"),
              kPageContentSecurityPolicy);
    EXPECT_EQ(answer_app_request("/lib", table).header("Content-Security-Policy"),
              kPageContentSecurityPolicy);
    for (const std::string_view path : {"/styles.css", "/main.js", "/logo.svg", "/data.json"}) {
        EXPECT_FALSE(answer_app_request(path, table).header("Content-Security-Policy")) << path;
    }
}

TEST(AppScheme, PagePolicyKeepsScriptsToThePagesOwnFiles) {
    const std::string_view policy = kPageContentSecurityPolicy;
    // The semicolon is part of the search: it proves that 'self' is the last source in the
    // directive, so adding another script source breaks the test.
    EXPECT_NE(policy.find("script-src 'self';"), std::string_view::npos);
    EXPECT_EQ(policy.find("unsafe-eval"), std::string_view::npos);
    EXPECT_NE(policy.find("style-src 'self' 'unsafe-inline'"), std::string_view::npos);
    EXPECT_NE(policy.find("object-src 'none'"), std::string_view::npos);
}

// With no /index.html in the table there is nothing to fall back to, so an unknown path gets a
// plain-text 404 while known assets are still served.
TEST(AppScheme, WithoutAnyFallbackAnswersNotFound) {
    FakeAssets assets;
    assets.add("/styles.css", "body{}");
    const AssetTable table = assets.table();

    const Response response = answer_app_request("/missing.js", table);

    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.header("Content-Type"), "text/plain");
    EXPECT_EQ(response.body, "not found");
    EXPECT_EQ(answer_app_request("/styles.css", table).status, 200);
}

// A key that exists but can't be decompressed ends in 404, even though /index.html is there and
// would answer for an unknown key.
TEST(AppScheme, CorruptAssetIsTreatedAsMissing) {
    std::vector<unsigned char> truncated = compress(std::string(5000, 'x') + "tail");
    // Half of a valid stream: the decoder starts well and runs out of input before the end.
    truncated.resize(truncated.size() / 2);
    FakeAssets assets;
    assets.add("/index.html", "<p>page</p>")
        .add_raw("/garbage.js", {0xff, 0xff, 0xff, 0xff, 0x00, 0x12})
        .add_raw("/truncated.js", truncated);
    const AssetTable table = assets.table();

    EXPECT_FALSE(table.read("/garbage.js"));
    EXPECT_FALSE(table.read("/truncated.js"));
    EXPECT_EQ(answer_app_request("/garbage.js", table).status, 404);
    EXPECT_EQ(answer_app_request("/truncated.js", table).status, 404);
}

TEST(AssetTable, DecompressesLargeAssetsWholeAndMatchesKeysExactly) {
    std::string big;
    // Joins multiples of 7919 ("0,7919,15838,...") until the text has at least 300,000 characters;
    // the changing digits keep it from shrinking to almost nothing, as a repeated letter would.
    for (int i = 0; big.size() < 300'000; ++i) big += std::to_string(i * 7919) + ",";
    FakeAssets assets;
    assets.add("/lib/big.js", big).add("/empty.css", "");
    const AssetTable table = assets.table();

    EXPECT_EQ(table.read("/lib/big.js"), big);
    // An empty asset is present with empty content, which differs from the empty optional of an
    // unknown key.
    EXPECT_EQ(table.read("/empty.css"), "");
    // The table compares whole keys: a missing leading slash, another case or a missing extension
    // each fail.
    EXPECT_FALSE(table.read("lib/big.js"));
    EXPECT_FALSE(table.read("/LIB/big.js"));
    EXPECT_FALSE(table.contains("/lib/big"));
}

}  // namespace
}  // namespace ov
