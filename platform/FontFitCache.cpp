#include "FontFitCache.h"

#include <QList>

#include "Services.h"
#include "WholeFile.h"

namespace {

// Small enough to read at every start; far more than the three templates' lines.
constexpr std::size_t kLargestCache = 64 * 1024;

}  // namespace

// One line a template: its key, the fitted size and what was measured at that size.
std::optional<FontFit> CachedFontFit(const QByteArray& key) {
    const FileBytes cache = ReadSmallFile(Services::CachePath().toStdString(), kLargestCache);
    for (const QByteArray& line : QByteArray::fromStdString(cache.bytes).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == key)
            return FontFit{fields[1].toInt(), true, fields[2]};
    }
    return std::nullopt;
}

void KeepFontFit(const std::string& path, const QByteArray& key, const FontFit& fit) {
    const FileBytes old = ReadSmallFile(path, kLargestCache);
    if (old.status == FileBytes::Refused)
        return;  // not ours to replace
    QByteArray kept;
    for (const QByteArray& line : QByteArray::fromStdString(old.bytes).split('\n'))
        if (!line.isEmpty() && !line.startsWith(key + ' '))
            kept += line + '\n';
    kept += key + ' ' + QByteArray::number(fit.px) + ' ' + fit.digest + '\n';
    // Lost, it costs the next start a fit: not worth a sync on the program's thread.
    ReplaceFile(path, kept.toStdString(), Durability::Unsynced);
}
