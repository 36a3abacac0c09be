#pragma once

// Private to platform/.

#include "Services.h"

// The desktop's primary screen, as Qt sees it.
class PrimaryScreen : public IScreen {
public:
    CRect PrimaryRect() const override;
    bool PlacesWindows() const override;
};
