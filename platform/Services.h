#pragma once

#include <chrono>

#include "String.h"
#include "Types.h"

class CWnd;

// The outside world, in one place, so that tests can put fakes in.

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

struct MessageBoxRequest {
    CWnd* owner = nullptr;
    CString text;
    CString caption;
    UINT type = MB_OK;
};

class IMessageBoxPresenter {
public:
    virtual ~IMessageBoxPresenter() = default;
    // Modal: returns the answer (IDOK, IDYES, ...) once the box is closed.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual CSize PrimarySize() const = 0;
};

namespace Services {

IClock& Clock();
IMessageBoxPresenter& MessageBoxes();
IScreen& Screen();

// Null restores the real implementation. The caller keeps ownership.
void SetClock(IClock* clock);
void SetMessageBoxes(IMessageBoxPresenter* presenter);
void SetScreen(IScreen* screen);

}  // namespace Services
