#pragma once

// The object behind a readout's text: no widget, nothing painted, only what assistive
// technology reads. Private to platform/.

#include <QObject>
#include <QRect>
#include <QString>

class ReadoutLabel : public QObject {
    Q_OBJECT
public:
    static constexpr int kCapacity = 32;

    // `area` in the coordinates of `host`, the widget it is read inside.
    ReadoutLabel(QWidget* host, const QRect& area, const QString& name);
    QWidget* Host() const;
    QRect Area() const { return m_area; }
    const QString& Name() const { return m_name; }
    QString Text() const { return QString::fromLatin1(m_text, m_length); }
    // While `running`, a change of the last field alone (after the last ':' or '.') is told
    // with the next change before it, or once no longer running; Text() is always `text`.
    void SetText(const char* text, bool running);

private:
    QRect m_area;
    QString m_name;
    char m_text[kCapacity] = {};
    int m_length = 0;
    char m_told[kCapacity] = {};
    int m_toldLength = 0;
};
