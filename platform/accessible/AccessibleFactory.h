#pragma once

// Makes the layer's widgets known to assistive technology as what they are, and every event
// for it pass the layer's handler (AccessibleEvents). Private to platform/.

// Before the first window.
void InstallAccessibleFactory();
