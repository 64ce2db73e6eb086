// The desktop's sound driver without a sound device: it plays silently with SDL's audio stopped, since a
// started one goes on looking for devices in a thread of its own, and opens a device found later.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::size_t threadsOfThisProcess() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// A thread just joined can stay listed for a moment (seen under load, qemu and ASan, either side of the
// count): count once the number has held still for 50 ms. A thread left running stays counted.
std::size_t settledThreads() {
    std::size_t n = threadsOfThisProcess();
    for (int still = 0, tries = 0; still < 5 && tries < 300; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::size_t now = threadsOfThisProcess();
        still = now == n ? still + 1 : 0;
        n = now;
    }
    return n;
}

}  // namespace

TEST(SdlAudio, StopsSdlAudioWhenNoDeviceOpensAndOpensOneFoundLater) {
    // ALSA starts, then fails to open a device of that name, as it does on a machine without sound cards.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "orvello_no_such_device", 1);
    if (SDL_AudioInit("alsa") != 0) GTEST_SKIP() << "SDL has no ALSA driver here";
    SDL_AudioQuit();
    const std::size_t threads = settledThreads();
    {
        engine::sdl::SdlAudio audio;
        EXPECT_FALSE(audio.hasDevice());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio left started";
        EXPECT_EQ(settledThreads(), threads) << "a thread left looking for devices";
        audio.playEffect("sounds/click.mp3", false, 1, 0, 1);
        EXPECT_EQ(audio.timesPlayed("sounds/click.mp3"), 1) << "played silently";

        // A device to open now (SDL's dummy one): looked for again, it opens.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("AUDIODEV");
        audio.findDevice();
        EXPECT_TRUE(audio.hasDevice());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device closes with the driver";
    unsetenv("SDL_AUDIODRIVER");
}
