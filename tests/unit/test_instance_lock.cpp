/*
 * Checks the lock file by which a launch learns that a viewer is already running for the same bus
 * and application. The path tests call instance_lock_path alone. The fixture tests take the lock
 * in a fresh temporary folder and then ask viewer_may_be_running about the same path. That
 * question, like the rival take, runs in a forked child, whose exit code brings the answer back.
 * The lock lives as long as its InstanceLock object, so the scopes in a test decide when it is
 * held.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/file.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <optional>
#include <string>

#include "host/cli/instance_lock.hpp"

namespace ov {
namespace {

class InstanceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ov-lock-XXXXXX";
        // mkdtemp writes the finished name into the array in place, so the folder can be copied
        // from it only after this call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        path_ = *instance_lock_path(folder_.string(), "unix:path=/run/user/1000/bus", "cz.example.App");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Whether another process (as a launch is) sees a viewer running.
    bool seen_from_another_process() const {
        const pid_t child = fork();
        // _exit ends the child at once, without running the test framework's cleanup or flushing
        // output buffers it shares with the parent by copy. Code 1 means a viewer was seen.
        if (child == 0) _exit(viewer_may_be_running(path_) ? 1 : 0);
        int status = 0;
        waitpid(child, &status, 0);
        return WEXITSTATUS(status) == 1;
    }

    std::filesystem::path folder_;
    std::string path_;
};

TEST(InstanceLockPath, OnePerBusAndApplicationInsideTheRuntimeFolder) {
    const auto path = instance_lock_path("/run/user/1000", "unix:path=/run/user/1000/bus", "cz.example.App");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->rfind("/run/user/1000/cz.example.App-", 0), 0u) << *path;
    // The tail after the prefix has a fixed length: here 30 characters of prefix plus 21 make 51.
    EXPECT_EQ(path->size(), std::string("/run/user/1000/cz.example.App-").size() + 16 + 5) << *path;
    // A trailing slash must not change the result, or two launches spelling the folder differently
    // would look at different files.
    EXPECT_EQ(instance_lock_path("/run/user/1000/", "unix:path=/run/user/1000/bus", "cz.example.App"), path);
    EXPECT_NE(instance_lock_path("/run/user/1000", "unix:path=/tmp/dbus-other", "cz.example.App"), path);
    EXPECT_NE(instance_lock_path("/run/user/1000", "unix:path=/run/user/1000/bus", "cz.example.Other"), path);
    // A bus address names no file: whatever it holds, the name stays inside the folder.
    const auto odd = instance_lock_path("/run/user/1000", "unix:path=/../../etc/passwd,guid=x", "cz.example.App");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->find("/etc"), std::string::npos) << *odd;
}

TEST(InstanceLockPath, NoneWithoutARuntimeFolderOrABus) {
    EXPECT_EQ(instance_lock_path("", "unix:path=/run/user/1000/bus", "cz.example.App"), std::nullopt);
    EXPECT_EQ(instance_lock_path("relative/dir", "unix:path=/run/user/1000/bus", "cz.example.App"), std::nullopt);
    EXPECT_EQ(instance_lock_path("/run/user/1000", "", "cz.example.App"), std::nullopt);
}

TEST_F(InstanceLockTest, HeldOnlyWhileTheViewerHoldsIt) {
    EXPECT_FALSE(seen_from_another_process()) << "no file yet";
    {
        std::optional<InstanceLock> lock = InstanceLock::take(path_);
        ASSERT_TRUE(lock);
        EXPECT_TRUE(seen_from_another_process());
        struct stat info {};
        ASSERT_EQ(stat(path_.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(seen_from_another_process()) << "released with its holder";
    EXPECT_FALSE(std::filesystem::exists(path_)) << "and its file removed";
    // A viewer that ended without cleaning up leaves a file nobody holds.
    { const int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY, 0600); ASSERT_GE(fd, 0); ::close(fd); }
    EXPECT_FALSE(seen_from_another_process()) << "a file left behind";
}

TEST_F(InstanceLockTest, ASecondViewerCannotTakeIt) {
    std::optional<InstanceLock> first = InstanceLock::take(path_);
    ASSERT_TRUE(first);
    const pid_t child = fork();
    // The child holds a copy of `first`, but _exit runs no destructors, so that copy cannot
    // release the parent's lock.
    if (child == 0) _exit(InstanceLock::take(path_) ? 1 : 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(InstanceLockTest, ALaunchLookingAtTheLockDoesNotCostTheViewerItsLock) {
    // The launch's shared look, held while the viewer tries to lock.
    const int look = ::open(path_.c_str(), O_RDONLY | O_CREAT, 0600);
    ASSERT_GE(look, 0);
    ASSERT_EQ(::flock(look, LOCK_SH | LOCK_NB), 0);
    // Closing the sole descriptor drops the shared lock after about 30 ms, so take has to outlast
    // a short conflict instead of giving up at the first one.
    std::thread launch([look] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ::close(look);
    });
    std::optional<InstanceLock> lock = InstanceLock::take(path_);
    // Joined before the assertion, which returns on failure: destroying a thread that is still
    // joinable would end the whole test program.
    launch.join();
    ASSERT_TRUE(lock);
    EXPECT_TRUE(seen_from_another_process());
}

TEST_F(InstanceLockTest, AFileTheEndingViewerRemovedMeanwhileIsNotTheOneKept) {
    // The ending viewer removes its file just after the new one has opened it.
    bool removed = false;
    std::optional<InstanceLock> lock = InstanceLock::take(path_, [&] {
        // Only the first successful removal counts, so a second attempt by take finds its file
        // left in place. A lock on the removed file would be invisible to anyone opening the path.
        if (!removed) removed = ::unlink(path_.c_str()) == 0;
    });
    ASSERT_TRUE(removed);
    ASSERT_TRUE(lock);
    // Later launches look at the file at the path: they must find it held.
    EXPECT_TRUE(seen_from_another_process());
}

TEST_F(InstanceLockTest, ALinkInItsPlaceIsNotFollowed) {
    const std::filesystem::path target = folder_ / "elsewhere";
    // The link's target does not exist, so creating a file through the link would leave one there
    // for the check below to find.
    std::filesystem::create_symlink(target, path_);
    EXPECT_FALSE(InstanceLock::take(path_));
    EXPECT_FALSE(std::filesystem::exists(target));
    // Unsure: the launch asks the bus.
    EXPECT_TRUE(seen_from_another_process());
}

}  // namespace
}  // namespace ov
