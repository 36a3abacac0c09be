#pragma once

// Makes the layer's widgets known to assistive technology as what they are. Private to
// platform/.

// Before the first window.
void InstallAccessibleFactory();
