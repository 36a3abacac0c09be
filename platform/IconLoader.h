#pragma once

// Icons by resource number. Private to platform/.

#include <QIcon>

#include "Icon.h"

HICON LoadIconResource(UINT id);
QIcon IconFor(HICON icon);
