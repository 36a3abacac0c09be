/*
 * Joins folder and file by plain concatenation, so the caller's name must bring its own leading
 * slash; no folder is created and nothing is checked to exist.
 */
#include "XdgPaths.h"

#include <QDir>

namespace {

QString InBaseFolder(const char* variable, const char* fallbackInHome, const char* file) {
    QString folder = qEnvironmentVariable(variable);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QLatin1String(fallbackInHome);
    return folder + QLatin1String(file);
}

}  // namespace

QString XdgConfigFile(const char* file) {
    return InBaseFolder("XDG_CONFIG_HOME", "/.config", file);
}

QString XdgCacheFile(const char* file) {
    return InBaseFolder("XDG_CACHE_HOME", "/.cache", file);
}
