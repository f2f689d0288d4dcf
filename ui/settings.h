#pragma once

class QSettings;

namespace tilemond {

class TBildForm;
class TMainForm;

// What the windows remember between runs, in the application's QSettings (organisation and
// application name as set up by SetUpApplication): the folder each file dialog was last in, the
// windows' places and sizes, the stud size, the result window's grid and export choices, and the
// recent pictures. Nothing of the mosaic itself is kept.
//
// RestoreSettings applies what `settings` holds and leaves every control whose value is missing,
// of the wrong kind or out of its range at its designed default; an unreadable or malformed
// settings file (status() other than NoError) leaves the windows as designed. Values are set
// through the controls, so the displays beside them follow as they do for a user's change.
void RestoreSettings(const QSettings& settings, TMainForm& main, TBildForm& bild);
void StoreSettings(QSettings& settings, const TMainForm& main, const TBildForm& bild);

}  // namespace tilemond
