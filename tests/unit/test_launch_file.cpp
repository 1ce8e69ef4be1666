// Which launch argument names a file: paths as typed, local file: URIs converted.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/commands/commands.hpp"
#include "host/files/launch_file.hpp"
#include "test_commands_support.hpp"

namespace ov {
namespace {

using test::TempDir;

TEST(LaunchFile, AcceptsPathsAndLocalFileUris) {
    TempDir dir;
    const std::string notes = dir.write("notes.md", "# Notes\n");
    const std::string czech = dir.write("čeština.md", "# Čeština\n");
    // The folder really exists, so its row tests that a folder is turned down, not that a missing
    // name is.
    std::filesystem::create_directory(dir.path() + "/folder");

    struct Case {
        const char* name;
        std::string argument;
        std::optional<std::string> expected;
    };
    // An empty expectation means the argument names no file to open. In the Czech row %C4%8D
    // decodes to č and %C5%A1 to š, which gives the name of the file written above. The remote and
    // https rows end in the path of an existing file, so it is the host or the scheme that rules
    // them out.
    const Case cases[] = {
        {"plain path, kept as typed", notes, notes},
        {"file URI", "file://" + notes, notes},
        {"percent-encoded Czech name", "file://" + dir.path() + "/%C4%8De%C5%A1tina.md", czech},
        {"the local host by name", "file://localhost" + notes, notes},
        {"scheme in capitals", "FILE://" + notes, notes},
        {"a remote host", "file://example.com" + notes, std::nullopt},
        {"URI naming a folder", "file://" + dir.path() + "/folder", std::nullopt},
        {"URI naming no file", "file://" + dir.path() + "/gone.md", std::nullopt},
        {"another scheme", "https://example.com" + notes, std::nullopt},
        {"an option", "--automation", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launch_file_of(c.argument), c.expected) << c.name;
    }
}

TEST(LaunchFile, TheLaunchDocumentMayBeAUri) {
    TempDir dir;
    const std::string notes = dir.write("notes.md", "# Notes\n");
    OpenedFile opened;
    // The document is not the first argument, and it comes back as a plain path without its
    // scheme.
    const std::vector<std::string> arguments = {"--automation", "file://" + notes};
    EXPECT_EQ(get_cli_file(arguments, opened), notes);
}

}  // namespace
}  // namespace ov
