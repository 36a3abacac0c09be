/*
 * Works out from segment rules which pixels of the clock readout are lit, and reads or compares
 * images by them. A digit becomes segments, the segments become dots, and each dot becomes the
 * pixels listed in kDotPixels; the readout image, the digit reader and the pixel test all build on
 * that path. The remaining functions compare two images and gather amber pixels into connected
 * shapes.
 */
#include "LedRules.h"

#include <algorithm>
#include <array>

namespace led {

// Any number outside 0 to 9 has no segments and so no dots.
std::string SegmentsOf(int digit) {
    static const char* const kSegments[10] = {"abcdef", "bc",    "abdeg", "abcdg",   "bcfg",
                                              "acdfg",  "cdefg", "abc",   "abcdefg", "abcfg"};
    return digit >= 0 && digit <= 9 ? kSegments[digit] : "";
}

// Each lit segment brings two dots of its own, and the dots where segments meet are added after
// that. Digit 1, "bc", gets 4 of its own and the corners "ab", "bcg" and "cd", 7 in all.
std::set<Dot> DotsOf(const std::string& litSegments) {
    struct SegmentDots {
        char segment;
        Dot first, second;
    };
    static const SegmentDots segmentDots[] = {
        {'a', {10, 1}, {13, 1}},  {'b', {15, 4}, {14, 7}}, {'c', {12, 13}, {11, 16}},
        {'d', {4, 19}, {7, 19}},  {'e', {3, 13}, {2, 16}}, {'f', {6, 4}, {5, 7}},
        {'g', {7, 10}, {10, 10}},
    };
    struct CornerDot {
        Dot dot;
        std::string segments;
    };
    static const CornerDot cornerDots[] = {
        {{7, 1}, "af"},    {{16, 1}, "ab"}, {{4, 10}, "efg"},
        {{13, 10}, "bcg"}, {{1, 19}, "de"}, {{10, 19}, "cd"},
    };
    std::set<Dot> dots;
    for (const auto& s : segmentDots)
        if (litSegments.find(s.segment) != std::string::npos) {
            dots.insert(s.first);
            dots.insert(s.second);
        }
    for (const auto& c : cornerDots)
        if (litSegments.find_first_of(c.segments) != std::string::npos)
            dots.insert(c.dot);
    return dots;
}

std::set<Dot> GlyphDots(int glyph) {
    if (glyph == kColon)
        return {{3, 7}, {1, 13}};
    return DotsOf(SegmentsOf(glyph));
}

// A dot is the origin to which the pixel offsets are added, not a pixel by itself.
bool PixelOfDot(const Dot& d, int x, int y) {
    for (const auto& [px, py] : kDotPixels)
        if (d.first + px == x && d.second + py == y)
            return true;
    return false;
}

bool GlyphPixelLit(int glyph, int x, int y) {
    for (const Dot& d : GlyphDots(glyph))
        if (PixelOfDot(d, x, y))
            return true;
    return false;
}

std::vector<Dot> ReadoutDots(const int (&digits)[6], bool colonsLit) {
    std::vector<Dot> dots;
    int digit = 0;
    for (int cell = 0; cell < 8; ++cell) {
        const bool colon = cell == 2 || cell == 5;
        // Only digit cells move the index on: cells 0 and 1 take digits 0 and 1, cell 2 is a
        // colon, and cell 3 takes digit 2. An unlit colon still keeps its cell, so the digits
        // after it do not shift.
        const int glyph = colon ? kColon : digits[digit++];
        if (colon && !colonsLit)
            continue;
        for (const auto& [x, y] : GlyphDots(glyph)) dots.emplace_back(kCellX[cell] + x, kCellY + y);
    }
    return dots;
}

QImage Readout(const int (&digits)[6], bool colonsLit) {
    QImage image(138, 41, QImage::Format_RGB32);
    image.fill(kBlack);
    for (const auto& [x, y] : ReadoutDots(digits, colonsLit))
        for (const auto& [dx, dy] : kDotPixels) image.setPixel(x + dx, y + dy, kAmber);
    return image;
}

// Stops at the first difference, row by row from the top. The text is optional and stays untouched
// when the images match.
bool SamePixels(const QImage& a, const QImage& b, std::string* difference) {
    if (a.size() != b.size()) {
        if (difference)
            *difference = "sizes differ";
        return false;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u)) {
                if (difference)
                    *difference = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
    return true;
}

// The whole cell must lie inside the image. Lit and dark pixels both have to agree, so a stray
// amber pixel gives -1; any colour other than amber counts as dark.
int ReadDigit(const QImage& image, int cellX, int cellY) {
    // Worked out once: a screenshot is searched for readouts cell by cell.
    static const auto lit = [] {
        std::array<std::array<bool, kDigitWidth * kGlyphHeight>, 10> table{};
        for (int digit = 0; digit <= 9; ++digit)
            for (int y = 0; y < kGlyphHeight; ++y)
                for (int x = 0; x < kDigitWidth; ++x)
                    table[digit][y * kDigitWidth + x] = GlyphPixelLit(digit, x, y);
        return table;
    }();
    for (int digit = 0; digit <= 9; ++digit) {
        bool same = true;
        for (int y = 0; y < kGlyphHeight && same; ++y)
            for (int x = 0; x < kDigitWidth && same; ++x)
                same = (image.pixel(cellX + x, cellY + y) == kAmber) ==
                       lit[digit][y * kDigitWidth + x];
        if (same)
            return digit;
    }
    return -1;
}

// Pixels belong together when they touch side by side or one above the other; a diagonal touch
// starts a new blob. Blobs come in the order in which the row scan meets their first pixel.
std::vector<Blob> AmberBlobs(const QImage& image, const QRect& area) {
    std::vector<Blob> blobs;
    std::vector<char> seen(std::size_t(image.width()) * image.height(), 0);
    // The bounds are tested first, since the index into the seen list is valid just for points
    // inside the image.
    const auto lit = [&](int x, int y) {
        return area.contains(x, y) && image.rect().contains(x, y) && image.pixel(x, y) == kAmber &&
               !seen[std::size_t(y) * image.width() + x];
    };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!lit(x, y))
                continue;
            std::vector<QPoint> pixels, open{{x, y}};
            seen[std::size_t(y) * image.width() + x] = 1;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                pixels.push_back(p);
                for (const QPoint q :
                     {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                    if (lit(q.x(), q.y())) {
                        // Marked when it is queued, not when it is taken out, so a pixel with
                        // several lit neighbours is not queued twice.
                        seen[std::size_t(q.y()) * image.width() + q.x()] = 1;
                        open.push_back(q);
                    }
            }
            Blob blob;
            for (const QPoint& p : pixels) blob.box |= QRect(p, QSize(1, 1));
            // The fill visits pixels in an order of its own. Sorted by row and taken from the
            // box's corner, equal shapes give equal lists wherever they lie: (5, 7) and (6, 7)
            // become (0, 0) and (1, 0).
            std::sort(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
                return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
            });
            for (const QPoint& p : pixels) blob.shape.push_back(p - blob.box.topLeft());
            blobs.push_back(std::move(blob));
        }
    return blobs;
}

}  // namespace led
