/*
 * Checks that an OpenedFile holds at most one path, which take hands out once.
 */
#include <gtest/gtest.h>

#include "host/files/opened_file.hpp"

namespace ov {
namespace {

TEST(OpenedFile, TakeEmptiesTheRecord) {
    OpenedFile opened;
    EXPECT_EQ(opened.take(), std::nullopt);

    opened.replace("/tmp/a.md");
    EXPECT_EQ(opened.take(), "/tmp/a.md");
    EXPECT_EQ(opened.take(), std::nullopt);
}

TEST(OpenedFile, ReplaceOverwritesAnUntakenPath) {
    OpenedFile opened;
    opened.replace("/tmp/a.md");
    opened.replace("/tmp/b.md");
    EXPECT_EQ(opened.take(), "/tmp/b.md");
    // The first path is gone for good, not waiting behind the second one.
    EXPECT_EQ(opened.take(), std::nullopt);
}

}  // namespace
}  // namespace ov
