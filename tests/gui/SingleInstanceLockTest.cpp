/*
 * Tests a lock on a file path that only one holder may own at a time. The first test expects a
 * second lock on the same path to be refused while the first lives, and a fresh lock to succeed
 * once both are destroyed. The second test has a forked child take the lock, then kills it with
 * SIGKILL, so no destructor runs, and expects the lock to be free afterwards. The last two tests
 * check which folder defaultPath picks from XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME. ScopedEnv
 * sets each variable for the length of a case and restores it afterwards.
 */
#include "app/SingleInstanceLock.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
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
        // Both objects live in the same process, so the refusal is per lock object: a second
        // holder in the same program is turned away too.
        SingleInstanceLock second(path);
        EXPECT_FALSE(second.acquired());
    }
    // Both destructors have run at the closing brace above, so the path must be free again.
    SingleInstanceLock again(path);
    EXPECT_TRUE(again.acquired());
}

TEST(SingleInstanceLockTest, CrashedHolderReleasesTheLock) {
    test::TempDir dir;
    const auto path = dir / "KR64_QX17Mutex";
    // The pipe makes the parent wait until the child has really tried the lock; without it the
    // parent could probe first and win the lock itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Child branch: it reports 'y' or 'n' and then blocks in pause() until killed; _exit skips the
    // test framework's teardown in the forked copy.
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
    // The temporary lock is destroyed at the end of the full expression, so it releases nothing
    // the child holds and leaves no lock behind.
    EXPECT_FALSE(SingleInstanceLock(path).acquired());
    ::kill(child, SIGKILL);
    // waitpid returns only once the child has fully exited, so the next check does not race the
    // child's teardown.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(SingleInstanceLock(path).acquired());
    ::close(ready[0]);
    ::close(ready[1]);
}

// Sets an environment variable for the life of the object (null: unset).
class ScopedEnv {
public:
    // The old value is copied into a std::string because a later setenv may overwrite the string
    // getenv returned; a null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        if (old) m_old = old;
        m_had = old != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(SingleInstanceLockTest, LivesInAFolderOnlyThisUserOwns) {
    test::TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    test::TempDir temp;
    ::chmod(temp.path().c_str(), 0755);
    const std::filesystem::path own = temp / ("vortane-" + std::to_string(::geteuid()));
    struct Case {
        const char* runtime;  // null: unset
        std::filesystem::path expected;
    };
    // The runtime folder is expected only when it is set, non-empty, exists and is private; each
    // other case falls back to the per-user folder under temp.
    const Case cases[] = {
        {runtime.path().c_str(), runtime / "KR64_QX17Mutex"},
        {nullptr, own / "KR64_QX17Mutex"},
        {"", own / "KR64_QX17Mutex"},
        {"/nonexistent-runtime-folder", own / "KR64_QX17Mutex"},
        {temp.path().c_str(), own / "KR64_QX17Mutex"},  // open to others: not private
    };
    for (const Case& c : cases) {
        ScopedEnv env("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(SingleInstanceLock::defaultPath(temp.path()), c.expected) << (c.runtime ? c.runtime : "(unset)");
    }
    // The loop's calls to defaultPath are expected to have created the fallback folder with mode
    // 0700.
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Without a runtime folder the lock used to sit in /tmp, where another user
// could make it first and keep the program from starting. A folder under that
// name that is not private is passed over for the user's cache folder.
TEST(SingleInstanceLockTest, AFolderSomeoneCouldTakeIsPassedOver) {
    test::TempDir temp;
    test::TempDir home;
    const std::filesystem::path taken = temp / ("vortane-" + std::to_string(::geteuid()));
    // The fallback folder name is taken in advance with mode 0777, so it is not private.
    std::filesystem::create_directory(taken);
    ::chmod(taken.c_str(), 0777);
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv cacheEnv("XDG_CACHE_HOME", nullptr);
    ScopedEnv homeEnv("HOME", home.path().c_str());
    const auto path = SingleInstanceLock::defaultPath(temp.path());
    EXPECT_EQ(path, home / ".cache" / "vortane" / "KR64_QX17Mutex");
    // The lock can be taken at that path, so the cache folders under HOME are expected to exist by
    // then.
    EXPECT_TRUE(SingleInstanceLock(path).acquired());
}

}  // namespace
}  // namespace qx17
