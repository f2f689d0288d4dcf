// The program: the main window and the hidden result window, until the main window closes.
// tilemond [PICTURE] loads PICTURE at the start, as "Open with" asks, and tilemond FILE.tilemond
// opens that project; tilemond --version prints
// the version. The windows' remembered choices are restored at the start and stored at the end.
#include <QApplication>
#include <QSettings>
#include <cstdio>
#include <cstring>

#include "core/base/version.h"
#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/guard.h"
#include "ui/settings.h"

int main(int argc, char* argv[]) {
  // Before Qt starts, so it needs no display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("tilemond %s\n", tilemond::kVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  QApplication application(argc, argv);
  try {
    tilemond::SetUpApplication();
    tilemond::TMainForm mainForm;
    tilemond::TBildForm bildForm;
    {
      QSettings settings;
      tilemond::RestoreSettings(settings, mainForm, bildForm);
    }
    // The remembered choices are where the work starts, not steps of it.
    mainForm.StartProject();
    mainForm.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
      const QString& file = arguments.at(1);
      if (tilemond::IsProjectFile(file)) {
        mainForm.OpenProject(file);
      } else {
        mainForm.OpenPicture(file);
      }
    }
    const int status = QApplication::exec();
    QSettings settings;
    tilemond::StoreSettings(settings, mainForm, bildForm);
    return status;
  } catch (...) {
    // Start-up failed: the user has seen why, and the caller learns it from the exit status.
    tilemond::ShowCurrentException(nullptr);
    return 1;
  }
}
