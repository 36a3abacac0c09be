/*
 * Clips a requested range to the text: on "12:30", (3, -1) and (3, 99) give "30", and (7, 9) gives
 * an empty string.
 */
#include "ReadOnlyText.h"

#include <algorithm>

QString ReadOnlyText::text(int start, int end) const {
    const QString all = FullText();
    if (end < 0 || end > all.size())
        end = int(all.size());
    start = std::clamp(start, 0, end);
    return all.mid(start, end - start);
}

QString ReadOnlyText::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return QString();
}
