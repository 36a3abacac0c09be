/*
 * Answers size and origin queries from the current screen service on each call, so a replaced
 * screen takes effect at once.
 */
#include "SystemMetrics.h"

#include "Services.h"

int GetSystemMetrics(int index) {
    const CRect screen = Services::Screen().PrimaryRect();
    return index == SM_CXSCREEN ? screen.Width() : index == SM_CYSCREEN ? screen.Height() : 0;
}

BOOL AfxGetPrimaryScreenOrigin(CPoint* origin) {
    if (!Services::Screen().PlacesWindows())
        return FALSE;
    const CRect screen = Services::Screen().PrimaryRect();
    *origin = CPoint{screen.left, screen.top};
    return TRUE;
}
