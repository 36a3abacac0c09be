#pragma once

// The LED glyph design, evaluated here on its own so that tests can check the program's
// bitmaps and screens against it.

#include <QImage>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace led {

constexpr int kGlyphHeight = 22;
constexpr int kDigitWidth = 18;
constexpr int kColonWidth = 5;
constexpr int kColon = 10;  // glyph number of the colon

using Dot = std::pair<int, int>;  // anchor (x, y)
// The pixels a dot lights, from its anchor: a 2 x 2 block whose lower row leans left.
constexpr Dot kDotPixels[4] = {{0, 0}, {1, 0}, {-1, 1}, {0, 1}};

// The segments lit for a digit, as letters a to g.
std::string SegmentsOf(int digit);
// Dot anchors of a set of lit segments, corner dots included.
std::set<Dot> DotsOf(const std::string& litSegments);
// Dots of a digit 0-9 or of the colon.
std::set<Dot> GlyphDots(int glyph);
bool PixelOfDot(const Dot& d, int x, int y);
bool GlyphPixelLit(int glyph, int x, int y);

constexpr QRgb kAmber = 0xFFFFBF28;
constexpr QRgb kBlack = 0xFF000000;

// Left edges of the eight cells.
constexpr int kCellX[8] = {10, 28, 46, 51, 69, 87, 92, 110};
constexpr int kCellY = 10;
// The lit dots of a readout of six digits, anchors in readout coordinates.
std::vector<Dot> ReadoutDots(const int (&digits)[6], bool colonsLit);
// A 138 x 41 readout of six digits with both colons lit or dark.
QImage Readout(const int (&digits)[6], bool colonsLit);

// Same size and the same colour at every pixel; otherwise says where they first differ.
bool SamePixels(const QImage& a, const QImage& b, std::string* difference = nullptr);

// The digit whose glyph matches a cell of an image exactly, or -1.
int ReadDigit(const QImage& image, int cellX, int cellY);

// Amber pixels joined side by side, as a screen shows one dot. (Neighbouring dots of a
// segment touch corner to corner only.)
struct Blob {
    QRect box;
    std::vector<QPoint> shape;  // from the box's top-left, in scan order
};
std::vector<Blob> AmberBlobs(const QImage& image, const QRect& area);

}  // namespace led
