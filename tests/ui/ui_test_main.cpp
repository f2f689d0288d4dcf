// The windows' tests run on Qt's offscreen platform, so they need no display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "ui/application.h"

// The offscreen screen is 1024 x 768, the smallest screen the windows are made for, so that
// the tests see what a user of such a screen sees.
constexpr char kScreen[] =
    R"({"screens": [{"name": "Screen1024", "x": 0, "y": 0, "width": 1024, "height": 768,)"
    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

int main(int argc, char* argv[]) {
  QTemporaryDir screenFolder;
  if (!screenFolder.isValid()) return 1;
  const QString screenFile = screenFolder.filePath(QStringLiteral("screen.json"));
  {
    QFile file(screenFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(kScreen) < 0) return 1;
  }
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile.toStdString()).c_str(), 1);
  // Qt wants a private runtime folder; CI and test runners often have none set.
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    const std::string runtime = "/tmp/tilemond-ui-tests-" + std::to_string(getuid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  // The tests' settings live in a folder of their own, never in the user's.
  QCoreApplication::setOrganizationName(QStringLiteral("Tilemond-tests"));
  QApplication application(argc, argv);
  QTemporaryDir settingsFolder;
  if (!settingsFolder.isValid()) return 1;
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, settingsFolder.path());
    }
  }
  tilemond::SetUpApplication();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
