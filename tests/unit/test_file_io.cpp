/*
 * Checks atomic file writing by looking at what is left in a folder afterwards. Each test fills a
 * temporary folder, writes settings.json once and compares the folder's full list of names, so a
 * stray or wrongly deleted file fails it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/persistence/file_io.hpp"
#include "test_commands_support.hpp"
#include "test_persistence_support.hpp"

namespace ov {
namespace {

namespace fs = std::filesystem;

// Above the largest process id Linux hands out (PID_MAX_LIMIT, 2^22): never a running process.
constexpr const char* kGonePid = "4194305";

// Gives bare names without the folder, hidden files included, so they compare directly with the
// names the tests wrote.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNoTemporaryFile) {
    test::TempDir temp;
    const fs::path file = fs::path(temp.path()) / "settings.json";
    temp.write("settings.json", "old");
    ASSERT_TRUE(write_file_atomically(file, "new").ok());
    EXPECT_EQ(test::file_text(file), "new");
    EXPECT_EQ(names_in(temp.path()), std::set<std::string>{"settings.json"});
}

TEST(WriteFileAtomically, RemovesOnlyTemporaryFilesOfItsFileThatGoneWritersLeft) {
    test::TempDir temp;
    // The id of the test process itself stands for a writer that is still running, whose temporary
    // file must survive.
    const std::string own = std::to_string(::getpid());
    const std::set<std::string> kept = {
        ".settings.json.tmp-1-0-7",                 // a running writer (init)
        ".settings.json.tmp-" + own + "-99-7",      // this process
        ".window.json.tmp-" + std::string(kGonePid) + "-0-7",  // another file's
        ".settings.json.tmp-x-0-7",                 // not a writer's name
        ".settings.json.tmp-" + std::string(kGonePid),  // nor this
        "settings.json.tmp-" + std::string(kGonePid) + "-0-7",
        "notes.txt",
    };
    for (const auto& name : kept) temp.write(name, "kept");
    // The one leftover that must go: it has this file's prefix, a process id that no longer runs
    // and both numbers after it.
    temp.write(".settings.json.tmp-" + std::string(kGonePid) + "-3-12345", "{\"half");

    ASSERT_TRUE(write_file_atomically(fs::path(temp.path()) / "settings.json", "{}").ok());

    // The write adds settings.json and takes away only the leftover, so every name in `kept` must
    // still be there.
    std::set<std::string> expected = kept;
    expected.insert("settings.json");
    EXPECT_EQ(names_in(temp.path()), expected);
}

}  // namespace
}  // namespace ov
