// The five commands' own behaviour: the launch document, file reading, Base64.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/commands/commands.hpp"
#include "test_commands_support.hpp"

namespace ov {
namespace {

using test::TempDir;
using test::WorkingDirectory;

// One launch: the arguments, the path stored beforehand if any, and the answer, which is null when
// neither gives a file.
struct CliCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> stored;
    Json expected;
};

class GetCliFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("notes.md", "# Notes\n");
        dir.write("\xE9.md", "latin-1 name\n");  // exists, but its name is not UTF-8
        std::filesystem::create_directory(dir.path() + "/folder");
        // A relative link target is resolved from the link's own folder, so this one works from
        // any working directory.
        std::filesystem::create_symlink("notes.md", dir.path() + "/link.md");
        std::filesystem::create_symlink("missing.md", dir.path() + "/dangling.md");
    }
    TempDir dir;
};

TEST_F(GetCliFile, AnswersFirstArgumentNamingARegularFileElseTheStoredPath) {
    // The search takes the first argument that names a regular file and passes over the rest: with
    // "folder" and "notes.md" the folder is skipped and "notes.md" is answered. Links are
    // followed, so link.md counts and keeps its own name in the answer, while dangling.md does not
    // count.
    const CliCase cases[] = {
        {"dash argument before file", {"-psn_0_123", "notes.md"}, std::nullopt, "notes.md"},
        {"folder skipped", {"folder", "notes.md"}, std::nullopt, "notes.md"},
        {"only a folder, stored path", {"folder"}, "/docs/a.md", "/docs/a.md"},
        {"nothing at all", {}, std::nullopt, nullptr},
        {"non-UTF-8 argument skipped", {"\xE9.md"}, "/docs/a.md", "/docs/a.md"},
        {"symlink to a file", {"link.md"}, std::nullopt, "link.md"},
        {"dangling symlink", {"dangling.md"}, std::nullopt, nullptr},
        {"argument wins over stored path", {"notes.md"}, "/docs/a.md", "notes.md"},
    };
    // The arguments are relative names, so the files are found only with the test folder as the
    // working directory.
    const WorkingDirectory inside(dir.path());
    for (const CliCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each case, because answering with the stored path uses it up and a
        // leftover would leak into the next case.
        OpenedFile opened;
        if (c.stored) opened.replace(*c.stored);
        EXPECT_EQ(get_cli_file(c.arguments, opened), c.expected);
    }
}

TEST_F(GetCliFile, StoredPathIsAnsweredOnceThenNull) {
    OpenedFile opened;
    opened.replace("/docs/a.md");
    // This call empties the store, so the next one finds nothing and answers null.
    EXPECT_EQ(get_cli_file({}, opened), "/docs/a.md");
    EXPECT_EQ(get_cli_file({}, opened), nullptr);
}

TEST_F(GetCliFile, ArgumentLeavesStoredPathInPlace) {
    const WorkingDirectory inside(dir.path());
    OpenedFile opened;
    opened.replace("/docs/a.md");
    const std::vector<std::string> arguments = {"notes.md"};
    // An argument is not used up, so asking twice gives the same file, and the stored path is
    // still there for take() afterwards.
    EXPECT_EQ(get_cli_file(arguments, opened), "notes.md");
    EXPECT_EQ(get_cli_file(arguments, opened), "notes.md");
    EXPECT_EQ(opened.take(), "/docs/a.md");
}

// The content is a std::string so that it can hold NUL bytes.
struct ReadCase {
    const char* name;
    std::string content;
    bool valid;
};

TEST(ReadMdFile, AnswersValidUtf8UnchangedAndRejectsTheRest) {
    // The explicit length 3 keeps what follows the NUL; a plain literal would end there. With
    // "a\0\xE9" this shows that the check covers the whole file and does not stop at the first
    // NUL. The byte C5 opens a two-byte sequence, so ending the file on it leaves the sequence
    // incomplete.
    const ReadCase cases[] = {
        {"byte-order mark kept", "\xEF\xBB\xBF# Title\n", true},
        {"CRLF kept", "a\r\nb\r\n", true},
        {"Czech text", "Příliš žluťoučký kůň\n", true},
        {"NUL is valid UTF-8", std::string("a\0b", 3), true},
        {"empty file", "", true},
        {"Latin-1 e acute", "caf\xE9\n", false},
        {"invalid byte after a NUL", std::string("a\0\xE9", 3), false},
        {"truncated sequence at the end", "ok \xC5", false},
    };
    TempDir dir;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("doc.md", c.content);
        const Answer answer = read_md_file(path);
        ASSERT_EQ(answer.ok(), c.valid) << answer.error().text;
        if (c.valid) {
            EXPECT_EQ(answer.value(), c.content);
        } else {
            EXPECT_EQ(answer.error().text, path + ": stream did not contain valid UTF-8");
        }
    }
}

TEST(ReadMdFile, RefusesDocumentsAboveTheLimitBeforeReadingThem) {
    TempDir dir;
    const std::string path = dir.write("big.md", "");
    // A file of exactly the limit is still accepted.
    std::filesystem::resize_file(path, kMaxDocumentBytes);  // sparse: NUL bytes, valid UTF-8
    EXPECT_TRUE(read_md_file(path).ok());
    // One byte over 33 MiB is 34603009 bytes, which the message rounds to one decimal as "33.0
    // MiB".
    std::filesystem::resize_file(path, 33 * 1024 * 1024 + 1);
    const Answer answer = read_md_file(path);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().text, path + ": 33.0 MiB is too large to show (at most 16 MiB)");
}

TEST(ReadMdFile, BomArrivesAsU_FEFF) {
    TempDir dir;
    const Answer answer = read_md_file(dir.write("bom.md", "\xEF\xBB\xBFx"));
    ASSERT_TRUE(answer.ok());
    const std::string text = answer.value().get<std::string>();
    // The bytes EF BB BF decode to U+FEFF, so the mark is passed on as the first character and not
    // stripped.
    EXPECT_EQ(g_utf8_get_char(text.c_str()), 0xFEFFu);
}

TEST(FileCommands, SystemErrorsNameThePathAsPassedAndTheOsError) {
    TempDir dir;
    const std::string missing = dir.path() + "/x.md";
    const std::string relative_missing = "no-such-dir/x.md";
    // Both readers have the same signature and must word system errors alike: the path exactly as
    // passed, so a relative one stays relative, then the system's text and number. Number 2 is a
    // missing file, 21 a folder opened as a file.
    for (const auto& command : {read_md_file, read_file_base64}) {
        EXPECT_EQ(command(missing).error().text,
                  missing + ": No such file or directory (os error 2)");
        EXPECT_EQ(command(relative_missing).error().text,
                  relative_missing + ": No such file or directory (os error 2)");
        EXPECT_EQ(command(dir.path()).error().text, dir.path() + ": Is a directory (os error 21)");
    }
}

TEST(ReadFileBase64, MatchesTheRfc4648Vectors) {
    // Lengths from 0 to 6 meet each kind of ending: one byte left over gives "==", as in "foob",
    // two give "=", as in "fooba", and none gives no padding.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"ab", "YWI="},
    };
    TempDir dir;
    for (const auto& [bytes, encoded] : vectors) {
        const Answer answer = read_file_base64(dir.write("v.bin", bytes));
        ASSERT_TRUE(answer.ok()) << answer.error().text;
        EXPECT_EQ(answer.value(), encoded) << "for \"" << bytes << "\"";
    }
}

TEST(ReadFileBase64, EveryByteValueRoundTrips) {
    std::string all_bytes;
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int value = 0; value < 256; ++value) all_bytes.push_back(static_cast<char>(value));
    }
    TempDir dir;
    // 256 bytes leave one over after groups of three, and 767 leave two, so both forms of padding
    // are met with every byte value present.
    for (std::size_t length : {std::size_t{256}, all_bytes.size() - 1}) {
        const std::string bytes = all_bytes.substr(0, length);
        const Answer answer = read_file_base64(dir.write("all.bin", bytes));
        ASSERT_TRUE(answer.ok()) << answer.error().text;
        const std::string text = answer.value().get<std::string>();
        // Some encoders wrap long lines; the answer has to be a single unbroken line.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        gsize decoded_length = 0;
        g_autofree guchar* decoded = g_base64_decode(text.c_str(), &decoded_length);
        // The decoded length is needed because the bytes contain NULs, where a plain C string
        // would end.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded), decoded_length), bytes);
    }
}

// The file is encoded piece by piece as it is read; the text must not depend on where the
// pieces end, nor on the size the file reports.
TEST(ReadFileBase64, LongFilesMatchTheOneShotEncoding) {
    constexpr std::size_t kMiB = 1024 * 1024;
    std::string bytes(3 * kMiB + 5, '\0');
    // A fixed start gives the same bytes on each run. The unsigned arithmetic wraps by definition,
    // and the top byte is taken because the low bits of such a generator repeat after short
    // periods.
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    TempDir dir;
    // These lengths surround 1 MiB and cover all remainders by three: 1 MiB - 1 leaves 0, 1 MiB
    // leaves 1, and 1 MiB + 1 leaves 2. A piece that ended inside a group of three and was padded
    // too early would show up as a difference.
    for (std::size_t length : {kMiB - 1, kMiB, kMiB + 1, kMiB + 2, bytes.size()}) {
        const std::string content = bytes.substr(0, length);
        const Answer answer = read_file_base64(dir.write("long.bin", content));
        ASSERT_TRUE(answer.ok()) << answer.error().text;
        g_autofree gchar* expected =
            g_base64_encode(reinterpret_cast<const guchar*>(content.data()), content.size());
        EXPECT_EQ(answer.value(), expected) << length << " bytes";
    }
}

TEST(ReadFileBase64, RefusesImagesAboveTheInlineLimitBeforeReadingThem) {
    TempDir dir;
    const std::string path = dir.write("big.png", "");
    // The limit itself is accepted. Growing the file with resize_file avoids writing megabytes of
    // data.
    std::filesystem::resize_file(path, kMaxInlineImageBytes);
    EXPECT_TRUE(read_file_base64(path).ok());
    std::filesystem::resize_file(path, 48 * 1024 * 1024);
    const Answer answer = read_file_base64(path);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().text, path + ": 48.0 MiB is too large to inline (at most 8 MiB)");
}

TEST(ReadFileBase64, FilesThatReportNoSizeAreReadWhole) {
    // Files under /proc report a size of 0 but have content.
    const Answer answer = read_file_base64("/proc/self/status");
    ASSERT_TRUE(answer.ok()) << answer.error().text;
    gsize length = 0;
    g_autofree guchar* decoded =
        g_base64_decode(answer.value().get<std::string>().c_str(), &length);
    // Only one field name is looked for, since the contents of this file change between reads and
    // cannot be compared whole.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(decoded), length).find("Name:"),
              std::string::npos);
}

}  // namespace
}  // namespace ov
