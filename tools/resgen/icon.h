// The application icon: a cyan stopwatch on a blue square, drawn from simple
// geometry in unit coordinates so every size comes from the same shapes.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "bmp4.h"

namespace resgen::icon {

constexpr Rgb kBlue{24, 72, 200};
constexpr Rgb kCyan{0, 222, 255};
constexpr Rgb kPale{200, 250, 255};  // dial
constexpr Rgb kNavy{8, 24, 72};      // hands and ticks

constexpr Rgb blend(Rgb a, Rgb b, int num, int den) {
    auto mix = [&](int x, int y) {
        return std::uint8_t((x * (den - num) + y * num + den / 2) / den);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Pure colours plus the in-between shades that appear along edges, so the
// 16-colour sizes keep some smoothing.
constexpr Palette16 kPalette = {{
    kBlue,
    kCyan,
    kPale,
    kNavy,
    blend(kBlue, kCyan, 1, 3),
    blend(kBlue, kCyan, 2, 3),
    blend(kCyan, kPale, 1, 2),
    blend(kPale, kNavy, 1, 4),
    blend(kPale, kNavy, 2, 4),
    blend(kPale, kNavy, 3, 4),
    blend(kCyan, kNavy, 1, 2),
    blend(kBlue, kNavy, 1, 2),
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
}};
constexpr int kUsedPaletteEntries = 12;

struct Vec {
    double x, y;
};
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator*(Vec a, double k) {
    return {a.x * k, a.y * k};
}
inline double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(Vec a) {
    return std::sqrt(dot(a, a));
}

// Clockwise from twelve o'clock, in image coordinates (y down).
inline Vec direction(double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    return {std::sin(r), -std::cos(r)};
}

inline double distanceToSegment(Vec p, Vec a, Vec b) {
    const Vec ab = b - a;
    const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - (a + ab * t));
}

// Rectangle centred at c, long side along dir.
inline bool inRotatedBox(Vec p, Vec c, Vec dir, double halfAlong, double halfAcross) {
    const Vec d = p - c;
    const Vec across{-dir.y, dir.x};
    return std::abs(dot(d, dir)) <= halfAlong && std::abs(dot(d, across)) <= halfAcross;
}

// Sixteenths keep edges on pixel boundaries at 16 and 32 pixels.
constexpr Vec kCentre{0.5, 9.0 / 16};
constexpr double kCaseRadius = 6.0 / 16;
constexpr double kDialRadius = 0.30;

// Strokes never get thinner than two pixels, or the hands wash out at 16x16.
// Ticks are left out below 24 pixels where they would only be noise.
inline Rgb colourAt(Vec p, int size) {
    const double pixel = 1.0 / size;
    auto stroke = [&](double halfWidth) { return std::max(halfWidth, pixel); };

    // Later shapes paint over earlier ones.
    Rgb c = kBlue;
    const double r = length(p - kCentre);

    const bool crownStem = std::abs(p.x - 0.5) <= 1.0 / 16 && p.y >= 2.0 / 16 && p.y <= 4.0 / 16;
    const bool crownCap = std::abs(p.x - 0.5) <= 2.0 / 16 && p.y >= 1.0 / 16 && p.y <= 2.0 / 16;
    const Vec pusherDir = direction(45);
    const bool pusher =
        inRotatedBox(p, kCentre + pusherDir * (kCaseRadius + 0.035), pusherDir, 0.06, 0.06);
    if (crownStem || crownCap || pusher || r <= kCaseRadius)
        c = kCyan;
    if (r <= kDialRadius)
        c = kPale;

    if (size >= 24)
        for (double angle : {0.0, 90.0, 180.0, 270.0}) {
            const Vec d = direction(angle);
            if (distanceToSegment(p, kCentre + d * 0.22, kCentre + d * 0.27) <= stroke(0.03))
                c = kNavy;
        }
    if (distanceToSegment(p, kCentre, kCentre + direction(0) * 0.20) <= stroke(0.035) ||
        distanceToSegment(p, kCentre, kCentre + direction(60) * 0.16) <= stroke(0.035) ||
        r <= stroke(0.055))
        c = kNavy;
    return c;
}

// Box-filtered rendering: the average colour over samples x samples points per pixel. The
// unit square spans size pixels from the given origin; outside it the background shows.
inline std::vector<Rgb> renderArea(int width, int height, int size, Vec origin, int samples = 8) {
    std::vector<Rgb> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Vec p{(x - origin.x + (sx + 0.5) / samples) / size,
                                (y - origin.y + (sy + 0.5) / samples) / size};
                    const Rgb c = colourAt(p, size);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            const double n = samples * samples;
            out[static_cast<std::size_t>(y) * width + x] = {std::uint8_t(std::lround(r / n)),
                                                            std::uint8_t(std::lround(g / n)),
                                                            std::uint8_t(std::lround(b / n))};
        }
    return out;
}

inline std::vector<Rgb> renderSmooth(int size) {
    return renderArea(size, size, size, {0, 0});
}

inline std::uint8_t nearestPaletteIndex(Rgb c) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kUsedPaletteEntries; ++i) {
        const Rgb p = kPalette[i];
        const long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return std::uint8_t(best);
}

inline IndexedImage toPalette(const std::vector<Rgb>& smooth, int width, int height) {
    IndexedImage img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.at(x, y) = nearestPaletteIndex(smooth[static_cast<std::size_t>(y) * width + x]);
    return img;
}

inline IndexedImage render16Colour(int size) {
    return toPalette(renderSmooth(size), size, size);
}

// The About box's 52 x 70 picture: the stopwatch across its width, centred in its height.
constexpr int kAboutWidth = 52;
constexpr int kAboutHeight = 70;
inline IndexedImage renderAboutPicture() {
    const Vec origin{0, (kAboutHeight - kAboutWidth) / 2.0};
    return toPalette(renderArea(kAboutWidth, kAboutHeight, kAboutWidth, origin), kAboutWidth,
                     kAboutHeight);
}

}  // namespace resgen::icon
