#pragma once

// A caption as it is read: without the & that marks its access key. Private to platform/.

#include <QString>

QString WithoutMnemonic(const QString& caption);
