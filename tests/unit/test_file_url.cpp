/*
 * Checks the way from a URL to a local path and the percent decoding beside it. A table of URLs
 * runs as one parameterised test per row, a second test picks the first usable URL from a list,
 * and a third decodes strings directly. A URL that names no local file gives nullopt, while
 * malformed escapes are kept or replaced.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/url/file_url.hpp"
#include "host/url/percent.hpp"

namespace ov {
namespace {

// nullopt in `path` means that the URL must be refused, which differs from an empty path.
struct UrlCase {
    std::string_view url;
    std::optional<std::string_view> path;
};

// Names each case after its URL in test reports.
void PrintTo(const UrlCase& c, std::ostream* out) {
    *out << '"' << c.url << '"';
}

// Carries nothing but the parameter; the fixture exists so that the rows below become separate
// tests.
class FileUrlToPath : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlToPath, ConvertsLocalUrlsOnly) {
    EXPECT_EQ(file_url_to_path(GetParam().url), GetParam().path);
}

// The host may be empty, missing or localhost in any letter case. Query and fragment are cut off,
// an escaped slash becomes a real one, and an escaped NUL refuses the whole URL.
INSTANTIATE_TEST_SUITE_P(
    Urls, FileUrlToPath,
    testing::Values(UrlCase{"file:///tmp/notes.md", "/tmp/notes.md"},
                    UrlCase{"file:///tmp/my%20file%20%C4%8D.md", "/tmp/my file č.md"},
                    UrlCase{"file:///tmp/%C5%BElu%C5%A5ou%C4%8Dk%C3%BD.md", "/tmp/žluťoučký.md"},
                    UrlCase{"file://localhost/tmp/a.md", "/tmp/a.md"},
                    UrlCase{"file://LocalHost/tmp/a.md", "/tmp/a.md"},
                    UrlCase{"file://localhost", "/"}, UrlCase{"file:/tmp/a.md", "/tmp/a.md"},
                    UrlCase{"file:///tmp/a%2Fb.md", "/tmp/a/b.md"},
                    UrlCase{"file:///tmp/%FF.md", "/tmp/\uFFFD.md"},
                    UrlCase{"file:///tmp/100%.md", "/tmp/100%.md"},
                    UrlCase{"file:///tmp/a.md#section", "/tmp/a.md"},
                    UrlCase{"file:///tmp/a.md?query", "/tmp/a.md"},
                    // The scheme is not examined, only host and path.
                    UrlCase{"https://localhost/docs/readme.md", "/docs/readme.md"},
                    UrlCase{"x-custom:/tmp/b.md", "/tmp/b.md"},
                    UrlCase{"file://server/share/a.md", std::nullopt},
                    UrlCase{"https://example.com/a.md", std::nullopt},
                    UrlCase{"mailto:someone@example.com", std::nullopt},
                    UrlCase{"file:///tmp/a%00b.md", std::nullopt},
                    UrlCase{"not a url", std::nullopt}, UrlCase{"", std::nullopt}));

// URLs that cannot be converted are skipped and do not end the search, so the web address is
// passed over and b.md wins before c.md.
TEST(FirstLocalPath, FirstConvertibleUrlWins) {
    EXPECT_EQ(
        first_local_path({"https://example.com/a.md", "file:///tmp/b.md", "file:///tmp/c.md"}),
        "/tmp/b.md");
    EXPECT_EQ(first_local_path({"file://host/a.md", "mailto:x@y"}), std::nullopt);
    EXPECT_EQ(first_local_path({}), std::nullopt);
}

TEST(PercentDecodeLossy, DecodesWhatItCanAndKeepsTheRest) {
    // An escape needs two hex digits, otherwise its percent sign stays: in "%%41" the first sign
    // is kept and %41 becomes A. Bytes that are not UTF-8 become U+FFFD. Expected values with a
    // NUL give their length, as the literal would end there: 3 + 1 + 3 = 7 bytes in the last row.
    const std::vector<std::pair<std::string_view, std::string>> cases{
        {"plain", "plain"},
        {"a%20b", "a b"},
        {"%2f%2F", "//"},
        {"%C4%8D", "č"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%4g", "%zz%4g"},
        {"%%41", "%A"},
        {"%FF", "\uFFFD"},
        {"%C4", "\uFFFD"},
        {"a%00b", std::string("a\0b", 3)},
        {"%FF%00%FE", std::string("\uFFFD\0\uFFFD", 7)},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(percent_decode_lossy(input), expected) << input;
    }
}

}  // namespace
}  // namespace ov
