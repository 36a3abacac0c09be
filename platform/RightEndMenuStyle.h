#pragma once

// Private to platform/.

#include <QProxyStyle>

// Fusion's bar with the rest after a separator at its right end, as Motif's was: one bar
// keeps Alt mnemonics and Left and Right across every menu, wrapping, as Qt does them.
class RightEndMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// The one such style, on the application's own; every menu bar with a right end shares it.
QStyle* RightEndStyle();
