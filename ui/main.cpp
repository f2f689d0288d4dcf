// The program: the main window and the hidden result window, until the main window closes.
#include <QApplication>

#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/guard.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    tilemond::SetUpApplication();
    tilemond::TMainForm mainForm;
    tilemond::TBildForm bildForm;
    mainForm.show();
    return QApplication::exec();
  } catch (...) {
    // Start-up failed: the user has seen why, and the caller learns it from the exit status.
    tilemond::ShowCurrentException(nullptr);
    return 1;
  }
}
