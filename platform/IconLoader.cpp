/*
 * Gives each icon number one shared handle and builds a QIcon from a handle's bitmaps.
 */
#include "IconLoader.h"

#include <QFile>
#include <map>
#include <memory>

HICON LoadIconResource(UINT id) {
    static std::map<UINT, std::unique_ptr<IconResource>> loaded;
    auto& slot = loaded[id];
    if (!slot) {
        // Only the 32 pixel bitmap decides whether the icon exists. A miss leaves the slot empty,
        // so the next call looks again.
        if (!QFile::exists(QString(":/icons/%1-32.bmp").arg(id)))
            return nullptr;
        slot = std::make_unique<IconResource>(IconResource{id});
    }
    return slot.get();
}

QIcon IconFor(HICON icon) {
    QIcon result;
    if (!icon)
        return result;
    for (int size : {16, 32}) {
        const QString path = QString(":/icons/%1-%2.bmp").arg(icon->id).arg(size);
        result.addFile(path, QSize(size, size));
    }
    return result;
}
