// The one file reader: special files are refused at once, for both reading commands.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "host/commands/commands.hpp"
#include "host/files/file_reader.hpp"
#include "test_commands_support.hpp"

namespace ov {
namespace {

using test::TempDir;

// A listening-free Unix socket bound at `path`; the socket file stays after the close.
bool make_socket_file(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return false;
    // The extra byte copies the terminating NUL, for which the length check above left room.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding creates the file at `path`; the result is kept so that the descriptor can be closed
    // before returning.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(FileReader, RefusesEverythingButARegularFileAtOnce) {
    TempDir dir;
    const std::string fifo = dir.path() + "/pipe";
    // A pipe with no writer blocks a plain open for reading, so a reader that waited would hang
    // this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket = dir.path() + "/socket";
    ASSERT_TRUE(make_socket_file(socket));
    const std::string device_link = dir.path() + "/zero.png";
    // The link shows that the target decides and not the name: it ends in .png but leads to a
    // device.
    std::filesystem::create_symlink("/dev/zero", device_link);
    const std::string folder = dir.path() + "/folder";
    std::filesystem::create_directory(folder);

    struct Case {
        std::string path;
        std::string text;
    };
    const std::string not_regular = ": " + std::string(kNotRegularFileText);
    // Each text starts with the path as it was asked for, so the link is reported under its own
    // name and not as /dev/zero.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero" + not_regular},  // a character device: endless bytes
        {fifo, fifo + not_regular},                // would block an open without O_NONBLOCK
        {socket, socket + not_regular},
        {device_link, device_link + not_regular},
        {folder, folder + ": Is a directory (os error 21)"},
    };
    for (const Case& c : cases) {
        // Both commands must give the same text and kind for a path, whichever of them the page
        // calls.
        for (const auto& command : {read_md_file, read_file_base64}) {
            const Answer answer = command(c.path);
            ASSERT_FALSE(answer.ok()) << c.path;
            EXPECT_EQ(answer.error().text, c.text);
            // A folder has a text of its own but shares this kind with the other special files.
            EXPECT_EQ(answer.error().kind, ErrorKind::not_regular_file) << c.path;
        }
    }
}

TEST(FileReader, KindsTellAMissingFileFromARefusedOne) {
    TempDir dir;
    EXPECT_EQ(RegularFile::open(dir.path() + "/gone.md").error().kind, ErrorKind::not_found);
    const std::string locked = dir.write("locked.md", "x");
    ::chmod(locked.c_str(), 0);
    // Mode 0 does not stop a privileged user, for whom the open would succeed, so the test is
    // skipped there instead of failing.
    if (::access(locked.c_str(), R_OK) == 0) GTEST_SKIP() << "running as root reads anything";
    EXPECT_EQ(RegularFile::open(locked).error().kind, ErrorKind::permission_denied);
}

}  // namespace
}  // namespace ov
