// When the play menu shows after launch, as a player sees it on the screen: starts the desktop program
// given on the command line and watches a few pixels of the root window until the menu has settled.
// Prints "begins S complete S": seconds from launch until the first pixel that the splash and the menu
// show differently leaves the splash, and until the last of them shows the menu for good.
//   menu_timing X,Y[:X,Y...] APP [ARGS...]   (on an X display, the window covering the pixels)
// With MENU_TIMING_TRACE set, every change of a pixel is printed on standard error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Colour {
    int r = 0, g = 0, b = 0;
};

int distance(Colour a, Colour b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The splash is on the screen from the first frame (about 0.05 s) until its half second is out: what a
// pixel shows at this time is the splash.
constexpr double kSplashShown = 0.3;

// One pixel's colours over time.
struct Watched {
    int x, y;
    std::vector<Colour> colours;

    // The menu's colour is the last one seen; the pixel settled where the run of that colour began.
    std::size_t settled() const {
        std::size_t i = colours.size();
        while (i > 0 && distance(colours[i - 1], colours.back()) <= 4) --i;
        return i;
    }
    // The first sample after `splash` that shows something else than the splash did.
    std::size_t leftSplash(std::size_t splash) const {
        std::size_t i = splash;
        while (i < colours.size() && distance(colours[i], colours[splash]) <= 4) ++i;
        return i;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: menu_timing X,Y[:X,Y...] APP [ARGS...]\n");
        return 2;
    }
    std::vector<Watched> pixels;
    std::stringstream points(argv[1]);
    for (std::string point; std::getline(points, point, ':');) {
        int x = 0, y = 0;
        if (std::sscanf(point.c_str(), "%d,%d", &x, &y) != 2) {
            std::fprintf(stderr, "menu_timing: not a pixel: %s\n", point.c_str());
            return 2;
        }
        pixels.push_back({x, y, {}});
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "menu_timing: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    auto colourAt = [&](int x, int y) {
        Colour c;
        if (XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap)) {
            const unsigned long pixel = XGetPixel(image, 0, 0);
            c = {static_cast<int>((pixel >> 16) & 255), static_cast<int>((pixel >> 8) & 255),
                 static_cast<int>(pixel & 255)};
            XDestroyImage(image);
        }
        return c;
    };

    const auto launched = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "menu_timing: cannot start %s\n", argv[2]);
        return 1;
    }
    // Every millisecond for three seconds: the menu is long settled by then.
    std::vector<double> at;
    for (;;) {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
        if (now > 3) break;
        at.push_back(now);
        for (Watched& w : pixels) w.colours.push_back(colourAt(w.x, w.y));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);

    const auto splash = static_cast<std::size_t>(std::lower_bound(at.begin(), at.end(), kSplashShown) - at.begin());
    double begins = 1e9, complete = 0;
    for (const Watched& w : pixels) {
        if (std::getenv("MENU_TIMING_TRACE"))
            for (std::size_t i = 0; i < at.size(); ++i)
                if (i == 0 || distance(w.colours[i], w.colours[i - 1]) > 0)
                    std::fprintf(stderr, "%d,%d %.3f %d %d %d\n", w.x, w.y, at[i], w.colours[i].r, w.colours[i].g,
                                 w.colours[i].b);
        // A pixel the splash and the menu show alike tells nothing.
        if (splash >= at.size() || distance(w.colours[splash], w.colours.back()) <= 4) continue;
        begins = std::min(begins, at[w.leftSplash(splash)]);
        complete = std::max(complete, at[w.settled()]);
    }
    if (complete == 0) {
        std::fprintf(stderr, "menu_timing: no pixel went from the splash to something else\n");
        return 1;
    }
    std::printf("begins %.3f complete %.3f\n", begins, complete);
    return 0;
}
