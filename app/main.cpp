// The desktop app. The window backend is not built yet; until it is, say so plainly.
#include <cstdio>

int main() {
    std::fprintf(stderr, "orvello: the desktop window backend is not built yet; run ./orvello test for now\n");
    return 1;
}
