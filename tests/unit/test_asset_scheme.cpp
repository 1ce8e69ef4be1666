/*
 * These tests ask for local files through answer_asset_request and check the status, body and
 * headers that come back. The fixture fills a new temporary folder for each test with files whose
 * names and leading bytes often disagree, plus a folder and a symlink loop, and removes it
 * afterwards. Requests go through url_path_for, which encodes a path as the page does, and get()
 * adds an optional Range header. Answers with several ranges are taken apart by parse_multipart
 * before their parts are compared.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/schemes/asset_scheme.hpp"

namespace ov {
namespace {

// The page's local-file URL for a path: the whole path as one encoded segment.
std::string url_path_for(const std::string& path) {
    // With no extra characters allowed, slashes are escaped as well, and FALSE escapes non-ASCII
    // bytes: "/tmp/a" becomes "/%2Ftmp%2Fa". The result is copied into a std::string before the
    // GLib buffer is freed.
    g_autofree gchar* escaped = g_uri_escape_string(path.c_str(), nullptr, FALSE);
    return std::string("/") + escaped;
}

// The length is given because the bytes contain NULs, at which a plain literal would stop: 8 of
// signature, 4 of chunk length and 4 of "IHDR" make 16.
const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

class AssetScheme : public testing::Test {
  protected:
    void SetUp() override {
        g_autofree gchar* made = g_dir_make_tmp("ov-asset-XXXXXX", nullptr);
        // A failure here leaves SetUp with dir_ still empty, which TearDown checks for.
        ASSERT_NE(made, nullptr);
        dir_ = made;
        write("digits.txt", "0123456789");
        // The bare percent sign is the point of this name: the malformed-escape case has to find
        // exactly this file.
        write("100%.txt", "percent");
        write("my file č.txt", "spaced");
        write("picture.dat", kPngBytes);
        // Here and below, names that say nothing or something else about the content show that the
        // leading bytes decide the type. Explicit lengths keep the NULs inside the samples.
        write("photo.bin", std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10));
        write("anim.txt", "GIF89a....");
        write("image", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16));
        write("bitmap.md", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0", 14));
        write("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
        // The opposite case: PNG bytes under an SVG name, in capitals, where the name wins.
        write("png-named.SVG", kPngBytes);
        write("styles.css", "a{}");
        write("empty.css", "");
        ASSERT_EQ(g_mkdir(path("folder").c_str(), 0755), 0);
        // Two links that point at each other, so opening either fails for a reason other than a
        // missing file. A link may be made before its target exists.
        ASSERT_EQ(symlink(path("loop-b").c_str(), path("loop-a").c_str()), 0);
        ASSERT_EQ(symlink(path("loop-a").c_str(), path("loop-b").c_str()), 0);
    }

    void TearDown() override {
        // Symlinks are removed themselves and not followed, so the loop does no harm here.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void write(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before a request reads it. An existing file is overwritten.
        std::ofstream(path(name), std::ios::binary) << content;
    }

    // The name is relative to the test folder; without a second argument the request carries no
    // Range header.
    Response get(const std::string& name, std::optional<std::string_view> range = {}) const {
        return answer_asset_request(url_path_for(path(name)), range);
    }

    std::string dir_;
};

TEST_F(AssetScheme, AnswersStatusesByWhatThePathNames) {
    struct Case {
        std::string label;
        std::string url_path;
        int status;
        std::string body;
    };
    // One leading slash is taken off and the rest decoded, so "/%2Ftmp%2Fx" names /tmp/x, while
    // "/digits.txt" leaves a relative path and gets 403. A ".." component is refused even where it
    // would lead to an existing file, encoded or not. Broken escapes stay literal: "100%.txt" is
    // found, "digits%zz.txt" is not. A folder or a symlink loop exists but can't be read as a
    // file, hence 500 and not 404.
    const std::vector<Case> cases{
        {"plain file", url_path_for(path("digits.txt")), 200, "0123456789"},
        {"empty file", url_path_for(path("empty.css")), 200, ""},
        {"space and Czech letter", url_path_for(path("my file č.txt")), 200, "spaced"},
        {"escaped only where needed", "/" + path("my%20file%20%C4%8D.txt"), 200, "spaced"},
        {"malformed escape kept literally", url_path_for(path("100")) + "%.txt", 200, "percent"},
        {"parent component", url_path_for(path("folder/../digits.txt")), 403, ""},
        {"parent component at the end", url_path_for(path("folder/..")), 403, ""},
        {"encoded parent component", "/" + path("folder/%2E%2E/digits.txt"), 403, ""},
        {"relative path", url_path_for("digits.txt"), 403, ""},
        {"missing file", url_path_for(path("absent.png")), 404, ""},
        {"file used as folder", url_path_for(path("digits.txt/x")), 404, ""},
        {"NUL byte", url_path_for(path("digits.txt")) + "%00.png", 404, ""},
        {"invalid escape %zz", url_path_for(path("digits")) + "%zz.txt", 404, ""},
        {"over-long path", url_path_for("/" + std::string(5000, 'a')), 404, ""},
        {"empty path", "/", 403, ""},
        {"folder", url_path_for(path("folder")), 500, ""},
        {"symlink loop", url_path_for(path("loop-a")), 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Response response = answer_asset_request(c.url_path, std::nullopt);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "app://localhost");
    }
}

// Only a whole component equal to ".." is refused; dots at the start or end of a longer name are
// ordinary characters.
TEST_F(AssetScheme, DotsInsideNamesAreNotParentComponents) {
    write("..hidden..", "dots");
    EXPECT_EQ(get("..hidden..").status, 200);
    EXPECT_EQ(get("..hidden..").body, "dots");
}

TEST_F(AssetScheme, UnreadableFileIsForbidden) {
    // Mode 0 doesn't stop root, so the expected 403 would never come.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ASSERT_EQ(g_chmod(path("digits.txt").c_str(), 0), 0);
    EXPECT_EQ(get("digits.txt").status, 403);
}

TEST_F(AssetScheme, ContentTypeFromLeadingBytesThenName) {
    // The image signatures beat .dat, .bin, .txt and .md, but an .svg name beats even PNG bytes.
    // Files with no known signature get their type from the extension, and .txt is served as
    // text/html.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"picture.dat", "image/png"},       {"photo.bin", "image/jpeg"},
        {"anim.txt", "image/gif"},          {"image", "image/webp"},
        {"bitmap.md", "image/bmp"},         {"drawing.svg", "image/svg+xml"},
        {"png-named.SVG", "image/svg+xml"}, {"styles.css", "text/css"},
        {"digits.txt", "text/html"},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(get(name).header("Content-Type"), type) << name;
    }
}

TEST_F(AssetScheme, SingleRanges) {
    struct Case {
        std::string_view range;
        int status;
        std::string_view body;
        std::optional<std::string_view> content_range;
    };
    // The file has 10 bytes, so valid positions are 0 to 9. "-3" counts from the end and starts at
    // 10 - 3 = 7, "-30" is cut to the whole file, and "5-100" ends at 9. In "20-30, 2-3" the first
    // range lies past the end and is dropped, which leaves an ordinary single-range answer. A
    // start at or past the size gives 416, also when the number is too large for 64 bits.
    const std::vector<Case> cases{
        {"bytes=2-5", 206, "2345", "bytes 2-5/10"},
        {"bytes=7-", 206, "789", "bytes 7-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},
        {"bytes=-30", 206, "0123456789", "bytes 0-9/10"},
        {"bytes=5-100", 206, "56789", "bytes 5-9/10"},
        {"bytes=9-9", 206, "9", "bytes 9-9/10"},
        {"BYTES=0-0", 206, "0", "bytes 0-0/10"},
        {"bytes=20-30, 2-3", 206, "23", "bytes 2-3/10"},
        {"bytes=10-", 416, "", "bytes */10"},
        {"bytes=-0", 416, "", "bytes */10"},
        {"bytes=99999999999999999999999-", 416, "", "bytes */10"},
        // Malformed or foreign headers are ignored.
        {"bytes=5-2", 200, "0123456789", std::nullopt},
        {"bytes=abc", 200, "0123456789", std::nullopt},
        {"bytes=1-2-3", 200, "0123456789", std::nullopt},
        {"bytes=", 200, "0123456789", std::nullopt},
        {"items=0-1", 200, "0123456789", std::nullopt},
        {"", 200, "0123456789", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const Response response = get("digits.txt", c.range);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.header("Content-Range"), c.content_range);
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "app://localhost");
        // The type is compared for whole and partial answers only; a 416 has no file content to
        // describe.
        if (c.status != 416) {
            EXPECT_EQ(response.header("Content-Type"), "text/html");
        }
    }
}

// Even "0-" starts past the end when the size is 0, so the answer is 416 and not an empty 206.
TEST_F(AssetScheme, RangeOfAnEmptyFileIsUnsatisfiable) {
    const Response response = get("empty.css", "bytes=0-");
    EXPECT_EQ(response.status, 416);
    EXPECT_EQ(response.header("Content-Range"), "bytes */0");
}

// A field that the part's head doesn't carry stays an empty string, so the comparison in the test
// fails on it.
struct Part {
    std::string content_type;
    std::string content_range;
    std::string body;
};

// Splits a multipart/byteranges body; fails the test on a malformed one.
std::vector<Part> parse_multipart(const Response& response) {
    const std::string type(response.header("Content-Type").value_or(""));
    const std::string prefix = "multipart/byteranges; boundary=";
    EXPECT_TRUE(type.starts_with(prefix)) << type;
    // In the body the boundary from the header is preceded by two dashes.
    const std::string delimiter = "--" + type.substr(prefix.size());
    std::vector<Part> parts;
    std::string_view rest = response.body;
    while (true) {
        EXPECT_TRUE(rest.starts_with(delimiter)) << rest;
        // The ASSERT macros can't be used in a function that returns a value, so each failed
        // expectation is followed by a return of the parts read so far; otherwise the loop would
        // go on with broken offsets.
        if (!rest.starts_with(delimiter)) return parts;
        rest.remove_prefix(delimiter.size());
        // Two more dashes after the delimiter close the body, and nothing may follow their line
        // end.
        if (rest == "--\r\n") return parts;
        const std::size_t head_end = rest.find("\r\n\r\n");
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the part's body.
        const std::size_t next = rest.find("\r\n" + delimiter);
        EXPECT_NE(head_end, std::string_view::npos);
        EXPECT_NE(next, std::string_view::npos);
        if (head_end == std::string_view::npos || next == std::string_view::npos) return parts;
        Part part;
        // The part's header fields sit between the delimiter's CRLF and the blank line.
        std::string_view fields = rest.substr(2, head_end - 2);
        while (!fields.empty()) {
            // The last field has no line break after it: find gives npos, and min turns that into
            // the rest of the text. The min further down likewise stops the removal at the end.
            const std::size_t end = std::min(fields.find("\r\n"), fields.size());
            const std::string_view field = fields.substr(0, end);
            // 14 and, on the next line, 15 are the lengths of the prefixes, space included.
            if (field.starts_with("Content-Type: ")) part.content_type = field.substr(14);
            if (field.starts_with("Content-Range: ")) part.content_range = field.substr(15);
            fields.remove_prefix(std::min(end + 2, fields.size()));
        }
        part.body = rest.substr(head_end + 4, next - head_end - 4);
        parts.push_back(part);
        // Skips only the line break, so the next round starts at the delimiter.
        rest.remove_prefix(next + 2);
    }
}

TEST_F(AssetScheme, SeveralRangesMakeOneMultipartBody) {
    // For 16 bytes, "-2" becomes 14-15 and "8-" becomes 8-15. The parts keep the order of the
    // request, and the overlap of the last two isn't merged. The ranges are named in each part, so
    // the answer as a whole has no Content-Range.
    const Response response = get("picture.dat", "bytes=0-3, -2,8-");

    EXPECT_EQ(response.status, 206);
    EXPECT_FALSE(response.header("Content-Range"));
    const std::vector<Part> parts = parse_multipart(response);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].body, kPngBytes.substr(0, 4));
    EXPECT_EQ(parts[0].content_range, "bytes 0-3/16");
    EXPECT_EQ(parts[1].body, kPngBytes.substr(14));
    EXPECT_EQ(parts[1].content_range, "bytes 14-15/16");
    EXPECT_EQ(parts[2].body, kPngBytes.substr(8));
    EXPECT_EQ(parts[2].content_range, "bytes 8-15/16");
    for (const Part& part : parts) EXPECT_EQ(part.content_type, "image/png");
}

// Two equal requests must still get different boundaries, so a boundary can't be a constant or
// follow from the request alone.
TEST_F(AssetScheme, BoundariesDifferBetweenAnswers) {
    const Response first = get("digits.txt", "bytes=0-0,2-2");
    const Response second = get("digits.txt", "bytes=0-0,2-2");
    ASSERT_TRUE(first.header("Content-Type") && second.header("Content-Type"));
    EXPECT_NE(*first.header("Content-Type"), *second.header("Content-Type"));
}

TEST_F(AssetScheme, TooManyRangesGetTheWholeFile) {
    std::string range = "bytes=0-0";
    // One range plus 64 more makes 65, which is over the limit; the header is then ignored as a
    // whole, not cut to the first ranges.
    for (int i = 0; i < 64; ++i) range += ",1-1";
    const Response response = get("digits.txt", range);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "0123456789");
}

TEST_F(AssetScheme, AnswersLetThePageReadRangesButNotRunLocalFiles) {
    // The missing file is included because error answers must carry the same headers as successful
    // ones.
    for (const Response& response : {get("digits.txt"), get("absent")}) {
        EXPECT_EQ(response.header("Access-Control-Expose-Headers"), "Content-Range, Accept-Ranges");
        const auto policy = response.header("Content-Security-Policy");
        // Stops the test before the empty optional would be dereferenced.
        ASSERT_TRUE(policy);
        EXPECT_TRUE(policy->starts_with("sandbox;"));
    }
    EXPECT_EQ(get("digits.txt").header("Accept-Ranges"), "bytes");
}

}  // namespace
}  // namespace ov
