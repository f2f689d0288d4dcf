#pragma once

namespace tilemond {

// The application-wide settings of the windows: the title "Tilemond", the window icon, the
// style and the font the designed sizes were made for. Call once after the QApplication exists
// and before the windows are made.
void SetUpApplication();

}  // namespace tilemond
