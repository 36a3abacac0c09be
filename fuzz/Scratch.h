/*
 * Gives fuzz targets paths in one temporary folder per process and writes their inputs there.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A folder of the fuzzer's own in $TMPDIR, removed at exit.
inline QString ScratchPath(const char* name) {
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.filePath(QString::fromLatin1(name));
}

// Truncating keeps the tail of a longer earlier input out of the file.
inline void WriteScratchFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}
