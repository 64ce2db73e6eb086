// A preloaded library that counts the heap allocations of a whole process, every thread and library
// included (SDL's, ALSA's, the drivers'), for compare.sh: LD_PRELOAD=liballoc_count.so, and each SIGUSR2
// appends the count so far as a line to the file named by ORVELLO_ALLOC_COUNT_FILE. The calls go on to
// glibc's own allocator under its exported __libc_ names, so nothing is looked up while allocating.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

// NOLINTBEGIN(bugprone-reserved-identifier): glibc's own names
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

std::atomic<unsigned long> gAllocations{0};

void counted() { gAllocations.fetch_add(1, std::memory_order_relaxed); }

// Only what a signal handler may call: the number is written out by hand.
void writeCount(int) {
    const char* path = std::getenv("ORVELLO_ALLOC_COUNT_FILE");
    if (path == nullptr) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char text[24];
    int n = sizeof text;
    text[--n] = '\n';
    unsigned long value = gAllocations.load(std::memory_order_relaxed);
    do {
        text[--n] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n > 0);
    const ssize_t written = ::write(fd, text + n, sizeof text - static_cast<std::size_t>(n));
    static_cast<void>(written);
    ::close(fd);
}

struct Install {
    Install() {
        struct sigaction action {};
        action.sa_handler = writeCount;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR2, &action, nullptr);
    }
} gInstall;

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    counted();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    counted();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    counted();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
