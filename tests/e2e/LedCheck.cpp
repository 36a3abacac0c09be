// Reads the clock or the timer readout from a screenshot of the running program.
// Usage: vantick-ledcheck SCREENSHOT.png WINDOW_X WINDOW_Y [clock|timer [SCALE]]
//        vantick-ledcheck SCREENSHOT.png find
// WINDOW_X/Y: the top-left of the program's window inside the frame (menu bar included).
// Prints "HH:MM:SS MENU_HEIGHT" and exits 0 when the 138 x 41 area, found below the menu bar
// at client (20, 30) for the clock or (20, 100) for the timer, equals a readout drawn from the
// glyph design rules (the timer's colons are always lit).
// With SCALE, the window's device pixels per logical one: every lit dot must have one shape,
// about 3 x 2 logical pixels, and stand where the surface pixel at its top-left begins on the
// device (x * SCALE, halves up). MENU_HEIGHT is then in device pixels too. Dots that stand right
// but differ in shape end it with status 1 and say so.
// With "find", where the window's place is not known, the clock is looked for anywhere in the
// screenshot; prints "HH:MM:SS X Y" with the top-left of the client area below the menu bar.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/LedRules.h"

namespace {

// The readout whose top-left is at the point, or false.
bool ReadoutAt(const QImage& shot, QPoint at, bool timer, int (&digits)[6]) {
    const QRect area(at, QSize(138, 41));
    if (!shot.rect().contains(area))
        return false;
    // The readout's top row and left column are black: most places fail on their first pixel.
    for (int x = area.left(); x <= area.right(); ++x)
        if (shot.pixel(x, area.top()) != led::kBlack)
            return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (shot.pixel(area.left(), y) != led::kBlack)
            return false;
    int digit = 0;
    for (int cell = 0; cell < 8; ++cell) {
        if (cell == 2 || cell == 5)
            continue;
        digits[digit] = led::ReadDigit(shot, at.x() + led::kCellX[cell], at.y() + 10);
        if (digits[digit++] < 0)
            return false;
    }
    const QImage readout = shot.copy(area);
    return led::SamePixels(readout, led::Readout(digits, true)) ||
           (!timer && led::SamePixels(readout, led::Readout(digits, false)));
}

int Edge(int v, double scale) {
    return int(std::floor(v * scale + 0.5));
}

// The readout at client point `at` of a client area whose top-left is at `client`, enlarged by
// a fractional scale. Dots in their places but of several shapes are reported in `uneven`.
bool ScaledReadoutAt(const QImage& shot, QPoint client, QPoint at, double scale, bool timer,
                     int (&digits)[6], std::string& uneven) {
    const QPoint topLeft = client + QPoint(Edge(at.x(), scale), Edge(at.y(), scale));
    const QRect area(topLeft,
                     client + QPoint(Edge(at.x() + 138, scale) - 1, Edge(at.y() + 41, scale) - 1));
    if (!shot.rect().contains(area))
        return false;
    for (int x = area.left(); x <= area.right(); ++x)
        if (shot.pixel(x, area.top()) != led::kBlack)
            return false;
    const std::vector<led::Blob> blobs = led::AmberBlobs(shot, area);
    const auto shown = [&](int x, int y) {  // a dot's anchor in readout coordinates
        const QPoint corner = client + QPoint(Edge(at.x() + x - 1, scale), Edge(at.y() + y, scale));
        return std::any_of(blobs.begin(), blobs.end(),
                           [&](const led::Blob& b) { return b.box.topLeft() == corner; });
    };
    // A cell shows the digit with the most dots that are all there: every other digit whose
    // dots are there is a part of it.
    int digit = 0;
    for (int cell = 0; cell < 8; ++cell) {
        if (cell == 2 || cell == 5)
            continue;
        int best = -1;
        std::size_t most = 0;
        for (int d = 0; d <= 9; ++d) {
            const std::set<led::Dot> dots = led::GlyphDots(d);
            if (dots.size() > most &&
                std::all_of(dots.begin(), dots.end(), [&](const led::Dot& dot) {
                    return shown(led::kCellX[cell] + dot.first, led::kCellY + dot.second);
                })) {
                best = d;
                most = dots.size();
            }
        }
        if (best < 0)
            return false;
        digits[digit++] = best;
    }
    bool placed = false;
    for (const bool colons : {true, false}) {
        if (timer && !colons)
            continue;
        const std::vector<led::Dot> dots = led::ReadoutDots(digits, colons);
        placed = placed || (dots.size() == blobs.size() &&
                            std::all_of(dots.begin(), dots.end(), [&](const led::Dot& dot) {
                                return shown(dot.first, dot.second);
                            }));
    }
    if (!placed)
        return false;
    const led::Blob& first = blobs.front();
    const auto describe = [](const led::Blob& b) {
        return std::to_string(b.box.width()) + " x " + std::to_string(b.box.height()) + " at " +
               std::to_string(b.box.x()) + "," + std::to_string(b.box.y());
    };
    if (std::abs(first.box.width() - 3 * scale) > 1 || std::abs(first.box.height() - 2 * scale) > 1)
        uneven = "a dot is " + describe(first) + ", not 3 x 2 scaled";
    for (const led::Blob& b : blobs)
        if (uneven.empty() && b.shape != first.shape)
            uneven = "the dot " + describe(b) + " differs in shape from the dot " + describe(first);
    return true;
}

void PrintTime(const int (&digits)[6]) {
    std::printf("%d%d:%d%d:%d%d", digits[0], digits[1], digits[2], digits[3], digits[4], digits[5]);
}

}  // namespace

int main(int argc, char** argv) {
    const bool find = argc == 3 && std::string(argv[2]) == "find";
    if (!find && (argc < 4 || argc > 6)) {
        std::fprintf(stderr,
                     "usage: %s SCREENSHOT.png WINDOW_X WINDOW_Y [clock|timer [SCALE]]\n"
                     "       %s SCREENSHOT.png find\n",
                     argv[0], argv[0]);
        return 2;
    }
    const bool timer = argc >= 5 && std::string(argv[4]) == "timer";
    const int top = timer ? 100 : 30;
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    int digits[6];
    if (find) {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (ReadoutAt(shot, QPoint(x, y), false, digits)) {
                    PrintTime(digits);
                    std::printf(" %d %d\n", x - 20, y - top);
                    return 0;
                }
        std::fprintf(stderr, "no clock readout in %s\n", argv[1]);
        return 1;
    }
    const int wx = std::atoi(argv[2]);
    const int wy = std::atoi(argv[3]);
    if (argc == 6) {
        const double scale = std::atof(argv[5]);
        if (!(scale > 0)) {
            std::fprintf(stderr, "bad scale %s\n", argv[5]);
            return 2;
        }
        for (int menu = 0; menu <= Edge(60, scale); ++menu) {
            std::string uneven;
            if (!ScaledReadoutAt(shot, QPoint(wx, wy + menu), QPoint(20, top), scale, timer, digits,
                                 uneven))
                continue;
            if (!uneven.empty()) {
                std::fprintf(stderr, "uneven LED dots at scale %g: %s\n", scale, uneven.c_str());
                return 1;
            }
            PrintTime(digits);
            std::printf(" %d\n", menu);
            return 0;
        }
        std::fprintf(stderr, "no %s readout at scale %g found below (%d, %d)\n",
                     timer ? "timer" : "clock", scale, wx, wy);
        return 1;
    }
    for (int menu = 0; menu <= 60; ++menu) {
        if (ReadoutAt(shot, QPoint(wx + 20, wy + menu + top), timer, digits)) {
            PrintTime(digits);
            std::printf(" %d\n", menu);
            return 0;
        }
    }
    std::fprintf(stderr, "no %s readout found below (%d, %d)\n", timer ? "timer" : "clock", wx, wy);
    return 1;
}
