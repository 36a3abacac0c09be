#pragma once

// SIGTERM, SIGINT and SIGHUP end the program as the main window's close box does. Called once
// the QApplication exists.
void AfxInstallEndSignals();

// True once such a signal came: every box and modal dialog then ends at once, cancelled.
bool AfxEnding();
