// A settings file as a user may have edited it: keys are read, one is written, and the file
// must keep every other line.
#include <strings.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Scratch.h"
#include "platform/Profile.h"
#include "platform/Services.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

// Spellings differ in case on purpose: the names compare without it.
constexpr std::array<Key, 6> kKeys = {{{"Vantick", "hour"},
                                       {"Vantick", "top"},
                                       {"VANTICK", "Alarm"},
                                       {"Other", "hour"},
                                       {"other", "x"},
                                       {"New", "k"}}};

bool SameKey(const Key& a, const Key& b) {
    return strcasecmp(a.section, b.section) == 0 && strcasecmp(a.key, b.key) == 0;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// The original's last line may have gained its line end.
bool Kept(std::string_view before, std::string_view after, bool last) {
    if (before == after)
        return true;
    if (!last || before.ends_with('\n') || !after.starts_with(before))
        return false;
    const std::string_view end = after.substr(before.size());
    return end == "\n" || end == "\r\n";
}

// Every line of `before`, but for at most one (the key's), stands in `after` in order, and at
// most two lines (a section and the key) are new.
bool KeepsOtherLines(std::string_view beforeText, std::string_view afterText) {
    const auto before = LinesOf(beforeText);
    const auto after = LinesOf(afterText);
    const long n = long(before.size()), m = long(after.size());
    if (m > n + 2)
        return false;
    const auto kept = [&](long i, long j) { return Kept(before[i], after[j], i + 1 == n); };
    // prefix[i]: the fewest lines of `after` that hold before[0, i) in order.
    std::vector<long> prefix(n + 1, LONG_MAX);
    prefix[0] = 0;
    for (long i = 0, j = 0; i < n; ++i) {
        while (j < m && !kept(i, j)) ++j;
        if (j == m)
            break;
        prefix[i + 1] = ++j;
    }
    // suffix[i]: the latest line of `after` from which before[i, n) still stands in order.
    std::vector<long> suffix(n + 1, -1);
    suffix[n] = m;
    for (long i = n, j = m; i > 0; --i) {
        while (j > 0 && !kept(i - 1, j - 1)) --j;
        if (j == 0)
            break;
        suffix[i - 1] = --j;
    }
    if (prefix[n] <= m)
        return true;
    for (long skip = 0; skip < n; ++skip) {
        if (prefix[skip] <= suffix[skip + 1])
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = ScratchPath("vantick.ini");
    Services::SetProfilePath(path);
    WriteScratchFile(path, data, size);
    const std::string original(reinterpret_cast<const char*>(data), size);

    // Which key is written and with what, from bytes the fuzzer reaches easily.
    const Key written = kKeys[size % kKeys.size()];
    const Key other = kKeys[(size ? data[0] : 0) % kKeys.size()];
    const std::string value = std::to_string(size ? data[size - 1] * 1000003u : 0);
    const std::array<Key, 3> reads = {kKeys[0], kKeys[1], other};
    std::array<UINT, 3> readBefore{};
    for (std::size_t i = 0; i < reads.size(); ++i)
        readBefore[i] = GetProfileIntA(reads[i].section, reads[i].key, 4242);

    // The file exists and is readable: the write must happen.
    if (!WriteProfileStringA(written.section, written.key, value.c_str()))
        __builtin_trap();
    // Read back before and after it reaches the file.
    if (GetProfileIntA(written.section, written.key, 4242) != std::stoul(value) ||
        !AfxFlushProfile())
        __builtin_trap();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        __builtin_trap();
    if (!KeepsOtherLines(original, file.readAll().toStdString()))
        __builtin_trap();
    if (GetProfileIntA(written.section, written.key, 4242) != std::stoul(value))
        __builtin_trap();
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (!SameKey(reads[i], written) &&
            GetProfileIntA(reads[i].section, reads[i].key, 4242) != readBefore[i])
            __builtin_trap();
    }
    return 0;
}
