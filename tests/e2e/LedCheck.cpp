// Reads the clock or the timer readout from a screenshot of the running program.
// Usage: vantick-ledcheck SCREENSHOT.png WINDOW_X WINDOW_Y [clock|timer]
// WINDOW_X/Y: the top-left of the program's window inside the frame (menu bar included).
// Prints "HH:MM:SS MENU_HEIGHT" and exits 0 when the 138 x 41 area, found below the menu bar
// at client (20, 30) for the clock or (20, 100) for the timer, equals a readout drawn from the
// glyph design rules (the timer's colons are always lit).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>

#include "tests/support/LedRules.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s SCREENSHOT.png WINDOW_X WINDOW_Y [clock|timer]\n", argv[0]);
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
    const int wx = std::atoi(argv[2]);
    const int wy = std::atoi(argv[3]);
    for (int menu = 0; menu <= 60; ++menu) {
        const QRect area(wx + 20, wy + menu + top, 138, 41);
        if (!shot.rect().contains(area))
            break;
        const QImage clock = shot.copy(area);
        int digits[6];
        int digit = 0;
        bool ok = true;
        for (int cell = 0; cell < 8 && ok; ++cell) {
            if (cell == 2 || cell == 5)
                continue;
            digits[digit] = led::ReadDigit(clock, led::kCellX[cell], 10);
            ok = digits[digit++] >= 0;
        }
        if (!ok)
            continue;
        if (!led::SamePixels(clock, led::Readout(digits, true)) &&
            (timer || !led::SamePixels(clock, led::Readout(digits, false))))
            continue;
        std::printf("%d%d:%d%d:%d%d %d\n", digits[0], digits[1], digits[2], digits[3], digits[4],
                    digits[5], menu);
        return 0;
    }
    std::fprintf(stderr, "no %s readout found below (%d, %d)\n", timer ? "timer" : "clock", wx, wy);
    return 1;
}
