#pragma once
// Runs several writers at once, each in a process of its own, for tests of
// what files and locks do between processes (threads would share the
// process's locks and descriptors and hide the faults).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace qx17::test {

// Starts `count` child processes at once; child w runs writer(w), which
// returns how many of its steps failed. Waits for all of them and fails the
// test (with `what`) for each child that failed a step or did not end normally.
inline void runInChildProcesses(int count, const std::function<int(int)>& writer, const char* what) {
    std::vector<pid_t> children;
    for (int w = 0; w < count; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int failures = writer(w);
            std::fflush(nullptr);
            ::_exit(std::min(failures, 255));
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << what;
    }
}

}  // namespace qx17::test
