// The LED digit and colon glyphs, as tables of dots.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "bmp4.h"

namespace resgen::glyphs {

constexpr int kHeight = 22;
constexpr int kDigitWidth = 18;
constexpr int kColonWidth = 5;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kAmber = 1;
constexpr Palette16 kPalette = {{
    {0, 0, 0}, {255, 191, 40},
    // remaining entries value-initialise to black
}};

struct Dot {
    int x, y;
};

// A dot is a 2x2 block whose lower row sits one pixel left: the forward slant.
constexpr std::array<Dot, 4> kDotPixels{{{0, 0}, {1, 0}, {-1, 1}, {0, 1}}};

// Dot rows are y = 1, 4, ..., 19; the columns lean left one pixel per dot row.
constexpr int leftColumn(int dotRowY) {
    return 7 - (dotRowY - 1) / 3;
}
constexpr int rightColumn(int dotRowY) {
    return leftColumn(dotRowY) + 9;
}

struct Segment {
    char name;
    std::array<Dot, 2> dots;
};

// Dots owned by one segment only; corners are listed separately.
constexpr std::array<Segment, 7> kSegments{{
    {'a', {{{10, 1}, {13, 1}}}},    // top
    {'b', {{{15, 4}, {14, 7}}}},    // upper right
    {'c', {{{12, 13}, {11, 16}}}},  // lower right
    {'d', {{{4, 19}, {7, 19}}}},    // bottom
    {'e', {{{3, 13}, {2, 16}}}},    // lower left
    {'f', {{{6, 4}, {5, 7}}}},      // upper left
    {'g', {{{7, 10}, {10, 10}}}},   // middle
}};

struct Corner {
    Dot dot;
    std::string_view litBy;  // any of these segments lights the corner
};

constexpr std::array<Corner, 6> kCorners{{
    {{7, 1}, "af"},
    {{16, 1}, "ab"},
    {{4, 10}, "efg"},
    {{13, 10}, "bcg"},
    {{1, 19}, "de"},
    {{10, 19}, "cd"},
}};

constexpr std::array<Dot, 2> kColonDots{{{3, 7}, {1, 13}}};

struct Glyph {
    std::string_view name;
    int resource;  // also the file name
    int width;
    std::string_view segments;
    std::span<const Dot> freeDots;  // dots not on the seven-segment frame
};

constexpr std::array<Glyph, 11> kGlyphs{{
    {"0", 154, kDigitWidth, "abcdef", {}},
    {"1", 152, kDigitWidth, "bc", {}},
    {"2", 159, kDigitWidth, "abdeg", {}},
    {"3", 151, kDigitWidth, "abcdg", {}},
    {"4", 158, kDigitWidth, "bcfg", {}},
    {"5", 149, kDigitWidth, "acdfg", {}},
    {"6", 156, kDigitWidth, "cdefg", {}},  // no top bar
    {"7", 157, kDigitWidth, "abc", {}},
    {"8", 150, kDigitWidth, "abcdefg", {}},
    {"9", 153, kDigitWidth, "abcfg", {}},  // no bottom bar
    {"colon", 155, kColonWidth, "", kColonDots},
}};

constexpr bool onFrameGrid(Dot d) {
    return d.y >= 1 && d.y <= 19 && (d.y - 1) % 3 == 0 && d.x >= leftColumn(d.y) &&
           d.x <= rightColumn(d.y);
}

constexpr bool tablesAreConsistent() {
    for (const Segment& s : kSegments)
        for (Dot d : s.dots)
            if (!onFrameGrid(d))
                return false;
    for (const Corner& c : kCorners)
        if (!onFrameGrid(c.dot) ||
            (c.dot.x != leftColumn(c.dot.y) && c.dot.x != rightColumn(c.dot.y)))
            return false;
    return true;
}
static_assert(tablesAreConsistent(), "a segment or corner dot is off the slanted dot grid");

inline bool anyLit(std::string_view lit, std::string_view candidates) {
    return candidates.find_first_of(lit) != std::string_view::npos;
}

inline std::vector<Dot> litDots(const Glyph& glyph) {
    std::vector<Dot> dots;
    for (const Segment& s : kSegments)
        if (anyLit(glyph.segments, std::string_view(&s.name, 1)))
            dots.insert(dots.end(), s.dots.begin(), s.dots.end());
    for (const Corner& c : kCorners)
        if (anyLit(glyph.segments, c.litBy))
            dots.push_back(c.dot);
    dots.insert(dots.end(), glyph.freeDots.begin(), glyph.freeDots.end());
    return dots;
}

inline IndexedImage render(const Glyph& glyph) {
    IndexedImage img(glyph.width, kHeight, kBlack);
    for (Dot d : litDots(glyph))
        for (Dot p : kDotPixels) img.at(d.x + p.x, d.y + p.y) = kAmber;
    return img;
}

}  // namespace resgen::glyphs
