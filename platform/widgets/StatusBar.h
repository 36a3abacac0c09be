#pragma once

// The Qt widget behind a status bar control. Private to platform/.

#include <QString>
#include <QVector>
#include <QWidget>
#include <string>
#include <vector>

// A status bar along the bottom of its parent, split into parts at fixed right edges.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    void SetParts(QVector<int> rightEdges);
    const QVector<int>& Parts() const { return m_edges; }
    // UTF-8; an unchanged text costs nothing.
    void SetText(int part, const char* text);
    QString Text(int part) const;
    // The parts' texts as one reads them: those not empty, in order.
    QString ReadText() const;
    void PlaceAtBottom();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void TellChange();
    QVector<int> m_edges;
    QVector<QString> m_texts;
    std::vector<std::string> m_utf8;
    // What assistive technology was last told, and whether a change waits to be told.
    QString m_told;
    bool m_tellPending = false;
};
