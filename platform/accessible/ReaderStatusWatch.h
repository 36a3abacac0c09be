#pragma once

// The session bus's signal for a change of the accessibility status. Private to platform/.

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace ReaderStatus {

class StatusWatch : public QObject {
    Q_OBJECT
public:
    explicit StatusWatch(QObject* parent);

private Q_SLOTS:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList& lost);
};

}  // namespace ReaderStatus
