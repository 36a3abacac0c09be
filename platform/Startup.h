#pragma once

// What main() hands to the platform before the toolkit starts.

// Sets the toolkit's environment for this program, keeping whatever the user set.
void AfxPrepareEnvironment();

// Loads fontconfig's configuration and caches on a thread while the toolkit starts and
// connects to the display; the toolkit's construction waits for it before any font is used.
void AfxStartFontSetup();
