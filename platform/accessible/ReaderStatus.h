#pragma once

// Follows the session's accessibility status (org.a11y.Status), so that a screen reader
// started after the program still finds it and one that stops leaves the program quiet.
// Qt 6.4's bridge reads the status once, at start: QtDBus cannot tell it of a property's
// change. Private to platform/.

namespace ReaderStatus {

// The toolkit is up: from now on a change of the status is followed.
void Follow();

}  // namespace ReaderStatus
