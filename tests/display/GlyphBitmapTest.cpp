// Checks the embedded LED glyph and icon bitmaps pixel by pixel. The BMP is
// parsed by hand, and the expected dots are derived here from the LED layout
// rules rather than shared with the generator, so a slip in either shows up.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "tests/support/LedRules.h"

namespace {

// Walks from the field's last byte to its first, so the bytes 28 00 00 00 give 40. The quint8 cast
// keeps a byte of 0x80 or more from sign-extending over the higher bits. The length is not checked
// here, so the caller must know that the bytes exist.
quint32 le(const QByteArray& bytes, int offset, int size) {
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(bytes.at(offset + i));
    return v;
}

struct Rgb {
    int r, g, b;
};

// A 4-bit uncompressed BMP; at() takes top-down coordinates.
struct Bmp4 {
    QByteArray bytes;
    quint32 fileSize = 0, pixelOffset = 0, infoSize = 0, compression = 0;
    quint32 imageSize = 0, coloursUsed = 0, coloursImportant = 0;
    qint32 width = 0, height = 0;
    quint32 planes = 0, bitsPerPixel = 0;

    // BMP rows are padded to a multiple of four bytes. For width 18: 72 bits + 31 = 103, 103 / 32
    // = 3, times 4 is 12 bytes.
    int stride() const { return (width * 4 + 31) / 32 * 4; }
    // Entries are stored as blue, green, red, reserved from byte 54 on, so the red of entry 1 is
    // at byte 60.
    Rgb palette(int i) const {
        const int p = 14 + 40 + 4 * i;
        return {static_cast<quint8>(bytes.at(p + 2)), static_cast<quint8>(bytes.at(p + 1)),
                static_cast<quint8>(bytes.at(p))};
    }
    int paletteReserved(int i) const { return static_cast<quint8>(bytes.at(14 + 40 + 4 * i + 3)); }
    // The top row is the last one in the file, hence height - 1 - y. Two pixels share a byte, the
    // left one in the high nibble: x = 4 and x = 5 both read byte 2 of their row.
    int at(int x, int y) const {
        const quint8 byte =
            static_cast<quint8>(bytes.at(pixelOffset + (height - 1 - y) * stride() + x / 2));
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }
};

// Checks the format fields common to every resource bitmap; fails the caller on a mismatch.
void loadBmp4(const QString& path, int width, int height, Bmp4& bmp) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    bmp.bytes = file.readAll();
    const QByteArray& b = bmp.bytes;
    // Has to come before the le() calls below: 118 bytes cover both headers and the 16 palette
    // entries.
    ASSERT_GE(b.size(), 14 + 40 + 64);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    bmp.fileSize = le(b, 2, 4);
    bmp.pixelOffset = le(b, 10, 4);
    bmp.infoSize = le(b, 14, 4);
    bmp.width = static_cast<qint32>(le(b, 18, 4));
    bmp.height = static_cast<qint32>(le(b, 22, 4));
    bmp.planes = le(b, 26, 2);
    bmp.bitsPerPixel = le(b, 28, 2);
    bmp.compression = le(b, 30, 4);
    bmp.imageSize = le(b, 34, 4);
    bmp.coloursUsed = le(b, 46, 4);
    bmp.coloursImportant = le(b, 50, 4);

    // Fields that at() and palette() depend on are asserted and end the load; the others are only
    // expected, so one run can report several of them.
    EXPECT_EQ(bmp.fileSize, static_cast<quint32>(b.size()));
    ASSERT_EQ(bmp.infoSize, 40u);
    ASSERT_EQ(bmp.pixelOffset, 14u + 40u + 16u * 4u);
    ASSERT_EQ(bmp.width, width);
    ASSERT_EQ(bmp.height, height) << "positive height means bottom-up rows";
    EXPECT_EQ(bmp.planes, 1u);
    ASSERT_EQ(bmp.bitsPerPixel, 4u);
    ASSERT_EQ(bmp.compression, 0u);
    const int rowBytes = (width + 1) / 2;
    ASSERT_EQ(bmp.stride() % 4, 0);
    ASSERT_GE(bmp.stride(), rowBytes);
    ASSERT_LT(bmp.stride(), rowBytes + 4);
    EXPECT_EQ(bmp.imageSize, static_cast<quint32>(bmp.stride() * height));
    // An exact size means the last row is complete, so at() stays inside the data for every x and
    // y within the image.
    ASSERT_EQ(static_cast<qint64>(b.size()),
              static_cast<qint64>(bmp.pixelOffset) + bmp.stride() * height);
    EXPECT_TRUE(bmp.coloursUsed == 16 || bmp.coloursUsed == 0) << bmp.coloursUsed;
    EXPECT_EQ(bmp.coloursImportant, 0u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bmp.paletteReserved(i), 0) << "palette entry " << i;
    }
}

// --- LED layout rules --------------------------------------------------------

constexpr int kGlyphHeight = led::kGlyphHeight;
using led::Dot;

// Dot rows sit every third pixel row starting at 1; row k's left column is 7 - k.
int leftColumnOfRow(int dotRow) {
    return 7 - dotRow;
}
int dotRowY(int dotRow) {
    return 1 + 3 * dotRow;
}

// litDots is a separate count that the set built from segments and extraDots has to match, which
// guards the rule helper itself.
struct GlyphCase {
    std::string name;
    int resource;
    int width;
    std::string segments;
    std::set<Dot> extraDots;
    int litDots;
};

void PrintTo(const GlyphCase& c, std::ostream* os) {
    *os << c.name << " (" << c.resource << ")";
}

const GlyphCase kGlyphCases[] = {
    {"0", 154, 18, "abcdef", {}, 18},
    {"1", 152, 18, "bc", {}, 7},
    {"2", 159, 18, "abdeg", {}, 16},
    {"3", 151, 18, "abcdg", {}, 16},
    {"4", 158, 18, "bcfg", {}, 13},
    {"5", 149, 18, "acdfg", {}, 16},
    {"6", 156, 18, "cdefg", {}, 15},
    {"7", 157, 18, "abc", {}, 10},
    {"8", 150, 18, "abcdefg", {}, 20},
    {"9", 153, 18, "abcfg", {}, 15},
    {"colon", 155, 5, "", {{3, 7}, {1, 13}}, 2},
};

class GlyphBitmap : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphBitmap, MatchesLedLayout) {
    const GlyphCase& c = GetParam();
    Bmp4 bmp;
    // A failed ASSERT inside loadBmp4 only returns from loadBmp4. This wrapper ends the test as
    // well, before at() reads a header that was not accepted.
    ASSERT_NO_FATAL_FAILURE(
        loadBmp4(QStringLiteral(":/bitmaps/%1.bmp").arg(c.resource), c.width, kGlyphHeight, bmp));

    const Rgb black = bmp.palette(0), amber = bmp.palette(1);
    EXPECT_TRUE(black.r == 0 && black.g == 0 && black.b == 0);
    EXPECT_TRUE(amber.r == 255 && amber.g == 191 && amber.b == 40);
    for (int i = 2; i < 16; ++i) {
        const Rgb e = bmp.palette(i);
        EXPECT_TRUE(e.r == 0 && e.g == 0 && e.b == 0) << "palette entry " << i;
    }

    std::set<Dot> dots = led::DotsOf(c.segments);
    dots.insert(c.extraDots.begin(), c.extraDots.end());
    ASSERT_EQ(static_cast<int>(dots.size()), c.litDots)
        << "rule evaluation disagrees with the dot count";

    // The colon is left out because its dots ignore the slant: {3, 7} is in dot row 2, whose left
    // column is 5.
    if (!c.segments.empty())
        for (const Dot& d : dots) {
            // Inverts dotRowY. The division rounds down, so a dot off the grid is caught on the
            // next line: y = 14 gives k = 4, but row 4 is at 13.
            const int k = (d.second - 1) / 3;
            EXPECT_EQ(d.second, dotRowY(k));
            EXPECT_GE(d.first, leftColumnOfRow(k));
            EXPECT_LE(d.first, leftColumnOfRow(k) + 9);
        }

    int litPixels = 0;
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < c.width; ++x) {
            bool expected = false;
            for (const Dot& d : dots) expected = expected || led::PixelOfDot(d, x, y);
            const int index = bmp.at(x, y);
            ASSERT_TRUE(index == 0 || index == 1)
                << "index " << index << " at (" << x << "," << y << ")";
            EXPECT_EQ(index, expected ? 1 : 0) << "pixel (" << x << "," << y << ")";
            // Dots start at y = 1, 4, 7 and so on and are two pixels high, which leaves rows 0, 3,
            // 6 dark between them.
            if (y % 3 == 0) {
                EXPECT_EQ(index, 0) << "separator row " << y;
            }
            litPixels += index;
        }
    // Each dot lights four pixels, so an 8 with 20 dots needs 80. Dots that overlapped or were cut
    // off at the edge would lower the sum.
    EXPECT_EQ(litPixels, 4 * c.litDots);
}

INSTANTIATE_TEST_SUITE_P(AllGlyphs, GlyphBitmap, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& info) {
                             return info.param.name + "_" + std::to_string(info.param.resource);
                         });

// --- Application icon --------------------------------------------------------

class IconBitmap : public ::testing::TestWithParam<int> {};

TEST_P(IconBitmap, IsBlueSquareWithCyanWatch) {
    const int size = GetParam();
    Bmp4 bmp;
    ASSERT_NO_FATAL_FAILURE(
        loadBmp4(QStringLiteral(":/icons/128-%1.bmp").arg(size), size, size, bmp));

    // In a BMP header a zero here stands for the full palette, 16 entries at 4 bits.
    const int entries = bmp.coloursUsed == 0 ? 16 : static_cast<int>(bmp.coloursUsed);
    // The two tests exclude each other's pure colours: (0, 0, 255) is blueish only, while (0, 255,
    // 255) fails the blue test because green is as high as blue.
    auto blueish = [](Rgb c) { return c.b >= 128 && c.b > c.r + 64 && c.b > c.g + 64; };
    auto cyanish = [](Rgb c) { return c.g >= 160 && c.b >= 160 && c.r < 96; };

    bool anyCyan = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int index = bmp.at(x, y);
            ASSERT_LT(index, entries) << "pixel (" << x << "," << y << ")";
            anyCyan = anyCyan || cyanish(bmp.palette(index));
        }
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_TRUE(blueish(bmp.palette(bmp.at(x, y)))) << "corner (" << x << "," << y << ")";
    }
    EXPECT_TRUE(anyCyan);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, IconBitmap, ::testing::Values(32, 16));

}  // namespace
