#pragma once

// The font fits of earlier starts, one line a template in the cache file. Private to platform/.

#include <QByteArray>
#include <optional>
#include <string>

#include "FontFit.h"

// What was kept under `key` in Services::CachePath, if anything.
std::optional<FontFit> CachedFontFit(const QByteArray& key);
// Replaces the line of `key` in the file at `path`, keeping the other templates' lines.
void KeepFontFit(const std::string& path, const QByteArray& key, const FontFit& fit);
