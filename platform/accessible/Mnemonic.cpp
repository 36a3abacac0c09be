/*
 * Drops each single & and keeps the character after it: "Sa&ve && E&xit" reads "Save & Exit", and
 * a trailing & vanishes.
 */
#include "Mnemonic.h"

QString WithoutMnemonic(const QString& caption) {
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" is a plain &.
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        read += caption[i];
    }
    return read;
}
