// Reads the clock or the timer readout from a screenshot of the running program.
// Usage: vantick-ledcheck SCREENSHOT.png WINDOW_X WINDOW_Y [clock|timer]
//        vantick-ledcheck SCREENSHOT.png find
// WINDOW_X/Y: the top-left of the program's window inside the frame (menu bar included).
// Prints "HH:MM:SS MENU_HEIGHT" and exits 0 when the 138 x 41 area, found below the menu bar
// at client (20, 30) for the clock or (20, 100) for the timer, equals a readout drawn from the
// glyph design rules (the timer's colons are always lit).
// With "find", where the window's place is not known, the clock is looked for anywhere in the
// screenshot; prints "HH:MM:SS X Y" with the top-left of the client area below the menu bar.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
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

void PrintTime(const int (&digits)[6]) {
    std::printf("%d%d:%d%d:%d%d", digits[0], digits[1], digits[2], digits[3], digits[4], digits[5]);
}

}  // namespace

int main(int argc, char** argv) {
    const bool find = argc == 3 && std::string(argv[2]) == "find";
    if (!find && argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: %s SCREENSHOT.png WINDOW_X WINDOW_Y [clock|timer]\n"
                     "       %s SCREENSHOT.png find\n",
                     argv[0], argv[0]);
        return 2;
    }
    const bool timer = argc == 5 && std::string(argv[4]) == "timer";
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
