// SPDX-License-Identifier: MIT
// descriptors_test.cpp: closed standard descriptors reopened on /dev/null
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "child.h"
#include "descriptors.h"

// What descriptor fd is open on, or "closed".
static std::string Target(int fd)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    char target[256];
    const ssize_t n = readlink(path, target, sizeof target - 1);
    return n < 0 ? "closed" : std::string(target, static_cast<std::size_t>(n));
}

// The number the next descriptor opened would get.
static int LowestFree()
{
    const int fd = dup(1);
    close(fd);
    return fd;
}

// Tests that closed standard input and error come back on /dev/null, usable
// and inherited by programs started later, while the open standard output
// is left as it was and nothing else is opened.
TEST(DescriptorsTest, ClosedOnesOpenOnDevNull)
{
    const ChildResult r = RunInChild([] {
        const std::string out = Target(1);
        const int next = LowestFree();
        close(0);
        close(2);
        OpenStandardDescriptors();
        char c = 0;
        std::printf("%s %s %s %s %d %d %d\n", Target(0).c_str(),
                    out == Target(1) ? "kept" : "moved", Target(2).c_str(),
                    LowestFree() == next ? "none" : "more", static_cast<int>(read(0, &c, 1)),
                    static_cast<int>(write(2, "x", 1)), fcntl(0, F_GETFD) | fcntl(2, F_GETFD));
    });
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("/dev/null kept /dev/null none 0 1 0\n", r.out);
}
