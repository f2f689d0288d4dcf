// The main window's menu bar: the commands of the buttons under their captions, with shortcuts,
// and the place where options are added (Menu, AddCommand).
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtGlobal>

#include "core/base/version.h"
#include "documents/library_versions.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
#include "ui/Unit1.h"
#include "ui/dialogs.h"

namespace tilemond {

namespace {

// Fills the menu bar and ties its items to methods of the main window. BuildMenuBar calls the
// builders, which get their menus from Menu by title and add items through AddCommand, or through
// AddButtonCommand where a button already has the command. Both send a triggered item to
// RunCommand with a name and the `held` flag, while Quit goes straight to the window's close. The
// bar shows the menus in the order they are first asked for, with Help kept at the end.
constexpr char kHelpTitle[] = "Help";

// A menu title without the "&" that marks its mnemonic ("&&" stands for one "&").
QString PlainTitle(QString title) {
  // Doubled ampersands are parked as \x01 before the single ones go, or both halves of a pair
  // would be removed. "&Cut && paste" becomes "&Cut \x01 paste", then "Cut \x01 paste", then "Cut
  // & paste".
  title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  title.remove(QLatin1Char('&'));
  title.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return title;
}

// Compares titles without their mnemonics, so `title` must be plain already: "File" finds the menu
// "&File", but "&File" finds nothing. Entries of the bar that open no menu are passed over.
QMenu* FindMenu(const QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions()) {
    if (action->menu() && PlainTitle(action->text()) == title) return action->menu();
  }
  return nullptr;
}

}  // namespace

// Asking twice for one title gives the same menu, whatever its mnemonic, so a builder need not
// know whether another came first. The first caller's title is the one shown; "&File" gets the
// object name "FileMenu".
QMenu* TMainForm::Menu(const QString& title) {
  const QString plain = PlainTitle(title);
  if (QMenu* found = FindMenu(menuBar(), plain)) return found;
  auto* menu = new QMenu(title, menuBar());
  menu->setObjectName(plain + QStringLiteral("Menu"));
  QMenu* help = FindMenu(menuBar(), QString::fromLatin1(kHelpTitle));
  // With no Help menu yet, insertMenu gets a null action and appends. Once Help exists, a new menu
  // goes in front of it, so Help stays last.
  menuBar()->insertMenu(help ? help->menuAction() : nullptr, menu);
  return menu;
}

// The name given to RunCommand is taken from `text` here and kept. ShowProjectState later changes
// the texts of Undo and Redo, but their commands still run under "Undo" and "Redo".
QAction* TMainForm::AddCommand(QMenu* menu, const QString& text, std::function<void()> handler,
                               bool held, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(text);
  action->setShortcut(shortcut);
  connect(action, &QAction::triggered, this,
          [this, name = PlainTitle(text), handler = std::move(handler), held] {
            RunCommand(name, held, handler);
          });
  return action;
}

// The handler gets the menu item as its sender, not the button, so it must not cast the sender to
// a button. The caption is copied once and does not follow later changes, while the button's
// object name is read at each trigger, so the button must outlive the item.
QAction* TMainForm::AddButtonCommand(QMenu* menu, QAbstractButton* button,
                                     void (TMainForm::*handler)(QObject*), bool held,
                                     const QKeySequence& shortcut) {
  QAction* action = menu->addAction(button->text());
  action->setObjectName(button->objectName() + QStringLiteral("Item"));
  action->setShortcut(shortcut);
  // Under the button's name, so the item and its button are held once between them.
  connect(action, &QAction::triggered, this, [this, action, button, handler, held] {
    RunCommand(button->objectName(), held, [this, action, handler] { (this->*handler)(action); });
  });
  return action;
}

void TMainForm::BuildMenuBar() {
  // Each item has the same hold as its button (BindCommands).
  BuildFileMenu();
  BuildEditMenu();
  BuildPictureMenu();
  BuildChoiceMenus();
  BuildCatalogueMenu();
  // The title is built from kHelpTitle because Menu looks for Help by that constant; a different
  // word here would let later menus land behind it.
  QMenu* help = Menu(QStringLiteral("&") + QString::fromLatin1(kHelpTitle));
  AddCommand(
      help, QStringLiteral("About"), [this] { About(); }, false)
      ->setObjectName(QStringLiteral("AboutItem"));
}

void TMainForm::BuildFileMenu() {
  QMenu* file = Menu(QStringLiteral("&File"));
  // The project: held, since each may rewrite the matrix and clears what a run made.
  AddCommand(
      file, QStringLiteral("New"), [this] { NewProject(); }, true, QKeySequence::New)
      ->setObjectName(QStringLiteral("NewItem"));
  // Ctrl+O belongs to the picture command of Button4 below, so projects take Ctrl+Alt+O. Qt runs
  // neither of two active items that share a shortcut.
  AddCommand(
      file, QStringLiteral("Open project..."), [this] { OpenProjectClick(); }, true,
      QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O))
      ->setObjectName(QStringLiteral("OpenProjectItem"));
  QMenu* recentProjects = file->addMenu(QStringLiteral("Recent projects"));
  recentProjects->setObjectName(QStringLiteral("RecentProjectsMenu"));
  // From here recentProjects_ has the submenu to work with; OpenProjectFile and SaveProjectTo add
  // the paths to it.
  recentProjects_.setMenu(recentProjects);
  // The result of SaveProject is dropped here; it matters to AskToSaveChanges, which must know
  // whether the save took place. Not held, since saving writes the project value and leaves the
  // matrix alone.
  AddCommand(
      file, QStringLiteral("Save project"), [this] { SaveProject(); }, false, QKeySequence::Save)
      ->setObjectName(QStringLiteral("SaveProjectItem"));
  AddCommand(
      file, QStringLiteral("Save project as..."), [this] { SaveProjectAs(); }, false,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))
      ->setObjectName(QStringLiteral("SaveProjectAsItem"));
  file->addSeparator();
  AddButtonCommand(file, Button4, &TMainForm::Button4Click, false, QKeySequence::Open);
  QMenu* recentPictures = file->addMenu(QStringLiteral("Recent pictures"));
  recentPictures->setObjectName(QStringLiteral("RecentMenu"));
  recentPictures_.setMenu(recentPictures);
  file->addSeparator();
  AddButtonCommand(file, Button6, &TMainForm::Button6Click, true);
  AddButtonCommand(file, Button9, &TMainForm::Button9Click, true);
  AddButtonCommand(file, Button7, &TMainForm::Button7Click, true);
  // Ctrl+S saves the project, as in every document program.
  AddButtonCommand(file, Button8, &TMainForm::Button8Click, false,
                   QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  file->addSeparator();
  AddCommand(
      file, QStringLiteral("Export instructions..."), [this] { ExportInstructionsClick(this); },
      true)
      ->setObjectName(QStringLiteral("ExportInstructionsItem"));
  AddCommand(
      file, QStringLiteral("Save preview..."), [this] { SavePreviewClick(this); }, true)
      ->setObjectName(QStringLiteral("SavePreviewItem"));
  file->addSeparator();
  // Closing passes through closeEvent, which may ask about unsaved changes and refuse, so Quit
  // needs no question of its own.
  QAction* quit = file->addAction(QStringLiteral("Quit"), this, &QWidget::close);
  quit->setObjectName(QStringLiteral("QuitItem"));
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TMainForm::BuildPictureMenu() {
  QMenu* picture = Menu(QStringLiteral("&Picture"));
  AddButtonCommand(picture, Button2, &TMainForm::Button2Click, false,
                   QKeySequence(Qt::CTRL | Qt::Key_Plus));
  AddButtonCommand(picture, Button5, &TMainForm::Button5Click, false,
                   QKeySequence(Qt::CTRL | Qt::Key_Minus));
  AddButtonCommand(picture, Button1, &TMainForm::Button1Click, true);
  QAction* calculate = AddButtonCommand(picture, Button3, &TMainForm::Button3Click, true);
  // Replaces whatever single shortcut AddButtonCommand set. Qt tells the main Return key from
  // Enter on the number pad, so both are listed.
  calculate->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                           QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  picture->addSeparator();
  AddCommand(
      picture, QStringLiteral("Load photo..."), [this] { LoadPhotoClick(this); }, false,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O))
      ->setObjectName(QStringLiteral("LoadPhotoAction"));
  AddCommand(
      picture, QStringLiteral("Crop and size..."), [this] { CropAndSizeClick(this); }, false)
      ->setObjectName(QStringLiteral("CropAndSizeItem"));
  AddCommand(
      picture, QStringLiteral("Adjustments..."), [this] { AdjustmentsClick(this); }, false)
      ->setObjectName(QStringLiteral("AdjustmentsItem"));
  AddCommand(
      picture, QStringLiteral("Edit studs..."), [this] { EditStudsClick(this); }, true)
      ->setObjectName(QStringLiteral("EditStudsItem"));
}

QString AboutText() {
  // A new library needs just another entry, as the loop below takes the array's length from its
  // contents. Entries with %1 ask the library for its version when the text is built; the others
  // show none.
  const QString libraries[] = {
      QStringLiteral("Qt %1: GNU Lesser General Public License, version 3")
          .arg(QString::fromLatin1(qVersion())),
      QStringLiteral("libjpeg-turbo %1: IJG License, Modified (3-clause) BSD License and zlib "
                     "License. This software is based in part on the work of the Independent JPEG "
                     "Group.")
          .arg(QString::fromStdString(JpegLibraryVersion())),
      QStringLiteral("libvips %1: GNU Lesser General Public License, version 2.1 or later")
          .arg(QString::fromStdString(PhotoLibraryVersion())),
      QStringLiteral("cairo %1: GNU Lesser General Public License, version 2.1, or Mozilla Public "
                     "License, version 1.1")
          .arg(QString::fromStdString(CairoVersion())),
      QStringLiteral("COIN-OR Clp and CBC: Eclipse Public License, version 1.0"),
      QStringLiteral("zlib %1: zlib License").arg(QString::fromStdString(ZlibVersion())),
      QStringLiteral("JSON for Modern C++ (nlohmann/json): MIT License"),
      QStringLiteral("libtiff: the libtiff License (BSD-like, from Sam Leffler and Silicon "
                     "Graphics)"),
      QStringLiteral("pugixml: MIT License"),
      QStringLiteral("Nettle: GNU Lesser General Public License, version 3 or later, or GNU "
                     "General Public License, version 2 or later"),
  };
  QString text = QStringLiteral(
                     "Tilemond %1\n"
                     "Brick mosaics from pictures.\n\n"
                     "Tilemond is free software under the GNU General Public License, version 3 "
                     "or later.\n\n"
                     "It uses these libraries, each under its own licence:")
                     .arg(QString::fromLatin1(kVersion));
  for (const QString& library : libraries) text += QStringLiteral("\n- ") + library;
  return text;
}

void TMainForm::About() { ShowMessage(this, AboutText(), QStringLiteral("About Tilemond")); }

}  // namespace tilemond
