// The program: the main window and the hidden result window, until the main window closes.
// tilemond [PICTURE] loads PICTURE at the start, as "Open with" asks; tilemond --version prints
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
    mainForm.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) mainForm.OpenPicture(arguments.at(1));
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
