#include "app/SingleInstanceLock.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qx17 {
namespace {

TEST(SingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstGoes) {
    test::TempDir dir;
    const auto path = dir / "KR64_QX17Mutex";
    {
        SingleInstanceLock first(path);
        ASSERT_TRUE(first.acquired());
        SingleInstanceLock second(path);
        EXPECT_FALSE(second.acquired());
    }
    SingleInstanceLock again(path);
    EXPECT_TRUE(again.acquired());
}

TEST(SingleInstanceLockTest, CrashedHolderReleasesTheLock) {
    test::TempDir dir;
    const auto path = dir / "KR64_QX17Mutex";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held(path);
        const char byte = held.acquired() ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_FALSE(SingleInstanceLock(path).acquired());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(SingleInstanceLock(path).acquired());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SingleInstanceLockTest, LivesInTheRuntimeFolderWhenThereIsOne) {
    test::TempDir dir;
    const std::string fallback = "/tmp/KR64_QX17Mutex-" + std::to_string(::getuid());
    struct Case {
        const char* runtime;  // null: unset
        std::string expected;
    };
    const Case cases[] = {
        {dir.path().c_str(), (dir / "KR64_QX17Mutex").string()},
        {nullptr, fallback},
        {"", fallback},
        {"/nonexistent-runtime-folder", fallback},
    };
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    for (const Case& c : cases) {
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(SingleInstanceLock::defaultPath().string(), c.expected) << (c.runtime ? c.runtime : "(unset)");
    }
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace qx17
