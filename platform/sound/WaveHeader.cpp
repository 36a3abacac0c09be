#include "WaveHeader.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// No file the program loads is larger (see CWave::Load); a larger claim is a broken header.
constexpr std::size_t kMaxImage = 0x7FFFFFFF;
// Under any rate sounds are made at. Decoding costs time and memory in proportion to the
// sound's length, and a few bytes at a few hertz last for minutes.
constexpr int kMinRate = 1000;

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

}  // namespace

std::size_t WaveImageLength(const unsigned char* p) {
    static constexpr char kRiff[4] = {'R', 'I', 'F', 'F'};
    for (char c : kRiff) {
        if (*p++ != static_cast<unsigned char>(c))
            return 0;
    }
    const std::size_t length = std::size_t(Le32(p)) + 8;
    return length <= kMaxImage ? length : 0;
}

bool WavePlayable(const unsigned char* p, std::size_t length) {
    if (length < 12 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return false;
    const unsigned char* format = nullptr;
    std::size_t formatSize = 0;
    bool data = false;
    std::size_t at = 12;
    while (length - at >= 8) {
        const std::size_t size = Le32(p + at + 4);
        if (size > length - at - 8)
            return false;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && !format) {
            format = p + at + 8;
            formatSize = size;
        } else if (std::memcmp(p + at, "data", 4) == 0 && format) {
            data = true;
        }
        at += 8 + size;
        if (size % 2 == 1 && at < length)
            ++at;
    }
    if (!data || formatSize < 16)
        return false;
    std::uint16_t tag = Le16(format);
    if (tag == 0xFFFE && formatSize >= 26)  // extensible: the sub-format's tag
        tag = Le16(format + 24);
    const unsigned channels = Le16(format + 2);
    const std::uint32_t rate = Le32(format + 4);
    const unsigned bits = Le16(format + 14);
    bool encoding = false;
    switch (tag) {
        case 0x0001:
            encoding = bits == 8 || bits == 16 || bits == 24 || bits == 32;
            break;
        case 0x0003:
            encoding = bits == 32;
            break;
        case 0x0006:
        case 0x0007:
            encoding = bits == 8;
            break;
        case 0x0002:
        case 0x0011:
            encoding = true;
            break;  // the decoder checks the block layout
        default:
            break;
    }
    return encoding && channels >= 1 && channels <= 255 && rate >= std::uint32_t(kMinRate) &&
           rate <= INT_MAX;
}
