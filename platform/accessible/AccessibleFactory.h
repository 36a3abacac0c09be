#pragma once

// Makes the layer's widgets known to assistive technology as what they are. Private to
// platform/.

// Once per process, before the first window; later calls do nothing.
void InstallAccessibleFactory();
