/*
 * Checks process-level helpers by their real effects: text written to standard error, descriptors
 * closed in a forked child, and a callback counted while a time limit runs out.
 */
#include "process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <string>

#include "wait_until.h"

using namespace std::chrono_literals;

TEST(StderrCapture, FoldsWhatALibraryPrintsIntoOneLine) {
    console::StderrCapture capture;
    std::fprintf(stderr, "Authorization required, but no authorization protocol specified\n");
    std::fprintf(stderr, "\n  \n");
    // Goes straight to the descriptor, past stdio, so capturing only the stderr stream would miss
    // it. The blank lines before it add no part to the result, and it needs no newline to count.
    write(2, "Invalid MIT-MAGIC-COOKIE-1 key", 30);
    EXPECT_EQ(capture.finish(),
              "Authorization required, but no authorization protocol specified; "
              "Invalid MIT-MAGIC-COOKIE-1 key");
    EXPECT_EQ(capture.finish(), "");
}

TEST(StandardDescriptors, AClosedOneIsReopenedOnDevNull) {
    // In a child, so that the test's own descriptors stay as they are.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(0);
        close(2);
        console::reopen_closed_standard_descriptors();
        char path[PATH_MAX] = {};
        // readlink adds no terminator; the zeroed buffer and the spare byte supply it. F_GETFD
        // gives -1 on a closed descriptor, which shows whether 0 is open again.
        const bool ok = readlink("/proc/self/fd/2", path, sizeof path - 1) > 0 &&
                        std::string(path) == "/dev/null" && fcntl(0, F_GETFD) != -1;
        // Leaves without running the exit handlers or flushing the buffers copied from the parent,
        // and keeps the child out of the remaining tests.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Watchdog, EndsAnEndThatHangsAndLeavesOneThatFinishes) {
    // One count across all three blocks: only the first may raise it, so it must end at 1. It
    // outlives each watchdog whose callback refers to it.
    std::atomic<int> hangs{0};
    {
        console::Watchdog dog(20ms, [&] { ++hangs; });
        dog.start();
        dog.arm();
        EXPECT_TRUE(testing_console::eventually([&] { return hangs == 1; }));
    }
    {
        console::Watchdog dog(20ms, [&] { ++hangs; });
        dog.start();
        dog.arm();
        dog.finish();
        // Twice the limit, so a watchdog that ignored finish() would have time to fire.
        std::this_thread::sleep_for(40ms);
    }
    {
        console::Watchdog never_armed(20ms, [&] { ++hangs; });
        never_armed.start();
    }
    EXPECT_EQ(hangs, 1);
}
