#include "engine/sdl/UrlOpener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace engine::sdl {

namespace {

// The first executable file named `name` in a directory of PATH; empty when there is none. Looked up here
// rather than left to posix_spawnp: POSIX lets a spawn that cannot run its program return success and have
// the child exit with 127, as glibc's does under qemu-user and other C libraries do everywhere.
std::string findOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (true) {
        const std::size_t end = rest.find(':');
        const std::string_view dir = rest.substr(0, end);
        // An empty entry is the working directory, as for the shell.
        std::string candidate = dir.empty() ? std::string(name) : std::string(dir) + "/" + std::string(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string_view::npos) return {};
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

bool openWithDesktopOpener(const std::string& url) {
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty()) return false;
    std::string name = "xdg-open";
    std::string argument = url;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Collected, not waited for: no zombie is left, and the caller goes on at once.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine::sdl
