// vantick-resgen: writes the LED glyph bitmaps, the About picture and the
// application icon.
#include <QImage>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bmp4.h"
#include "glyphs.h"
#include "icon.h"

namespace fs = std::filesystem;
using namespace resgen;

namespace {

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what the stream still buffers, so the test below also catches a write that
    // fails only at that point, such as on a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "vantick-resgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Expects size * size colours stored row by row, so pixel (x, y) is read from y * size + x; a
// shorter vector would be read past its end.
bool writePng(const fs::path& path, int size, const std::vector<Rgb>& pixels) {
    fs::create_directories(path.parent_path());
    // RGB32 has no alpha channel, so the PNG comes out opaque.
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = pixels[static_cast<std::size_t>(y) * size + x];
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        std::fprintf(stderr, "vantick-resgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A size of 48 gives icons/hicolor/48x48/apps under res.
fs::path hicolorPng(const fs::path& res, int size) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    return res / "icons" / "hicolor" / dim / "apps" / "io.github.vantick.Vantick.png";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output res dir>\n", argv[0]);
        // Exit status 2 means wrong usage, while 1 means at least one output could not be written.
        return 2;
    }
    const fs::path res = argv[1];
    bool ok = true;

    for (const glyphs::Glyph& glyph : glyphs::kGlyphs) {
        const fs::path path = res / "bitmaps" / (std::to_string(glyph.resource) + ".bmp");
        // The write stands left of && so that it still runs after an earlier failure; with ok
        // first, one bad file would skip all later ones.
        ok = writeFile(path, encodeBmp4(glyphs::render(glyph), glyphs::kPalette)) && ok;
    }

    ok = writeFile(res / "bitmaps" / "144.bmp",
                   encodeBmp4(icon::renderAboutPicture(), icon::kPalette)) &&
         ok;

    // The 16-colour sizes also go out as PNG so the desktop shows the same pixels.
    for (int size : {16, 32}) {
        const IndexedImage img = icon::render16Colour(size);
        ok = writeFile(res / "icons" / ("128-" + std::to_string(size) + ".bmp"),
                       encodeBmp4(img, icon::kPalette)) &&
             ok;
        std::vector<Rgb> rgb;
        // Looking the indices up again gives the PNG the reduced palette colours rather than the
        // smooth render's.
        for (std::uint8_t index : img.pixels) rgb.push_back(icon::kPalette[index]);
        ok = writePng(hicolorPng(res, size), size, rgb) && ok;
    }
    // These sizes skip the palette step and keep the full range of averaged edge colours.
    for (int size : {48, 64, 128, 256})
        ok = writePng(hicolorPng(res, size), size, icon::renderSmooth(size)) && ok;

    return ok ? 0 : 1;
}
