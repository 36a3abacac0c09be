#pragma once

// Private to platform/.

#include <QString>

// `file` in the user's XDG base folder for configuration or for caches: the folder's variable
// (only an absolute path counts), else its default in the home folder.
QString XdgConfigFile(const char* file);
QString XdgCacheFile(const char* file);
