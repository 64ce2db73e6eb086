#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine::sdl {

// Points standard error at /dev/null for as long as it lives. The system libraries SDL probes for a
// display or a sound device (Wayland, ALSA) print lines of their own when there is none, and SDL reports
// the same failure to us, which we log once.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (mSaved >= 0) {
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};

}  // namespace engine::sdl
