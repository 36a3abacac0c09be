#include "RightEndMenuStyle.h"

#include <QApplication>

int RightEndMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const {
    if (hint == SH_DrawMenuBarSeparator)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QStyle* RightEndStyle() {
    // Built once and kept: widgets do not own the style they are given.
    static QStyle* const style = new RightEndMenuStyle(QApplication::style()->name());
    return style;
}
