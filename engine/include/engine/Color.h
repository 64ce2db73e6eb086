/*
 * Plain colour values in bytes, with or without alpha, and in floats, with conversions between
 * them.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;

    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    // Alpha must be given, as a Color3B has none; rgb() drops it again.
    constexpr Color4B(Color3B c, std::uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B&) const = default;
};

// A colour with float channels from 0 to 1, as clear colours are given.
struct Color4F {
    // The default is transparent black, unlike the byte colours, which start as white.
    float r = 0, g = 0, b = 0, a = 0;

    constexpr bool operator==(const Color4F&) const = default;
    // Dividing by 255 maps the byte range onto 0 to 1 exactly at both ends; 51 becomes 0.2.
    static constexpr Color4F from(Color4B c) {
        return {static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f, static_cast<float>(c.b) / 255.f,
                static_cast<float>(c.a) / 255.f};
    }
};

}  // namespace engine
