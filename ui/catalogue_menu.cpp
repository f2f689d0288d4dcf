// The Catalogue menu: which bricks and colours the window works with (a built-in catalogue or a
// catalogue file), and whether the wanted list gives each lot its quantity.
#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

#include "core/base/files.h"
#include "core/catalogue/catalogue_file.h"
#include "ui/Unit1.h"

namespace tilemond {

namespace {

constexpr char kFileItem[] = "CatalogueFileItem";
constexpr char kWantedQuantityItem[] = "WantedQuantityItem";

// "CatalogueTilesItem" for "tiles".
QString BuiltInItemName(const std::string& name) {
  QString word = QString::fromStdString(name);
  word[0] = word[0].toUpper();
  return QStringLiteral("Catalogue%1Item").arg(word);
}

// "Tiles (40 colours, 10 types)".
QString BuiltInItemText(const std::string& name) {
  const Catalogue catalogue = BuiltInCatalogue(name);
  QString word = QString::fromStdString(name);
  word[0] = word[0].toUpper();
  return QStringLiteral("%1 (%2 colours, %3 %4)")
      .arg(word)
      .arg(catalogue.ColourCount)
      .arg(catalogue.BrickTypeCount)
      .arg(catalogue.BrickTypeCount == 1 ? QStringLiteral("type") : QStringLiteral("types"));
}

}  // namespace

void TMainForm::BuildCatalogueMenu() {
  QMenu* menu = Menu(QStringLiteral("C&atalogue"));
  auto* choice = new QActionGroup(menu);
  // Held: a new catalogue rewrites the matrix, the counts and the drawing a run writes.
  for (const std::string& name : BuiltInCatalogueNames()) {
    QAction* item = AddCommand(
        menu, BuiltInItemText(name), [this, name] { ChooseBuiltInCatalogue(name); }, true);
    item->setObjectName(BuiltInItemName(name));
    item->setCheckable(true);
    choice->addAction(item);
  }
  // The file in use, offered again (read anew) once another catalogue has been chosen.
  QAction* file = AddCommand(
      menu, QStringLiteral("Catalogue file"),
      [this] {
        try {
          UseCatalogueFile(catalogueFile_);
        } catch (...) {
          MarkCatalogue();
          throw;
        }
      },
      true);
  file->setObjectName(QString::fromLatin1(kFileItem));
  file->setCheckable(true);
  file->setVisible(false);
  choice->addAction(file);
  AddCommand(
      menu, QStringLiteral("Open catalogue file..."), [this] { OpenCatalogueFile(); }, true)
      ->setObjectName(QStringLiteral("OpenCatalogueItem"));
  MarkCatalogue();

  menu->addSeparator();
  // Held: it changes what "Export XML..." and the status bar make of a run's counts.
  AddCommand(
      menu, QStringLiteral("Parts I own..."), [this] { OpenOwnedParts(); }, true)
      ->setObjectName(QStringLiteral("OwnedPartsItem"));
  BuildBackingMenus(menu);
  QAction* quantity = AddCommand(
      menu, QStringLiteral("Wanted list with quantities"),
      [this] {
        wantedQuantity_ = IsChecked(QString::fromLatin1(kWantedQuantityItem))
                              ? WantedQuantity::kMinQty
                              : WantedQuantity::kRemarksOnly;
        NoteChoices(QStringLiteral("Wanted list with quantities"));
      },
      false);
  quantity->setObjectName(QString::fromLatin1(kWantedQuantityItem));
  quantity->setCheckable(true);
  quantity->setChecked(wantedQuantity_ == WantedQuantity::kMinQty);
  quantity->setToolTip(
      QStringLiteral("\"Export XML...\" gives each lot its count as the minimum quantity"));
}

void TMainForm::ChooseBuiltInCatalogue(const std::string& name) {
  if (name != builtInCatalogue_) {
    UseCatalogue(BuiltInCatalogue(name));
    builtInCatalogue_ = name;
    ProjectCatalogue choice;
    choice.builtIn = name;
    NoteCatalogue(choice, BuiltInItemText(name));
  }
  MarkCatalogue();
}

void TMainForm::OpenCatalogueFile() {
  OpenCatalogueDialog1.Filter = QStringLiteral("Catalogue (*.txt)|*.txt|All files|*");
  if (!OpenCatalogueDialog1.execute()) return;
  UseCatalogueFile(OpenCatalogueDialog1.FileName);
}

void TMainForm::UseCatalogueFile(const QString& path) {
  // Read and checked whole first: a refused file throws here, before anything has changed.
  Catalogue catalogue = ReadCatalogueFile(LocalPath(path));
  // The project keeps the file's text, so that it does not depend on the file.
  const std::vector<std::uint8_t> bytes = ReadFileBytes(LocalPath(path));
  ProjectCatalogue choice;
  choice.builtIn.clear();
  choice.text.assign(bytes.begin(), bytes.end());
  choice.fileName = LocalPath(QFileInfo(path).fileName());
  UseCatalogue(catalogue);
  builtInCatalogue_.clear();
  catalogueFile_ = QFileInfo(path).absoluteFilePath();
  MarkCatalogue();
  NoteCatalogue(choice, QStringLiteral("Catalogue file"));
}

void TMainForm::MarkCatalogue() {
  auto* file = findChild<QAction*>(QString::fromLatin1(kFileItem));
  if (!catalogueFile_.isEmpty()) {
    QString name = QFileInfo(catalogueFile_).fileName();
    file->setText(
        QStringLiteral("File: %1").arg(name.replace(QLatin1Char('&'), QStringLiteral("&&"))));
    file->setToolTip(catalogueFile_);
    file->setVisible(true);
  }
  const QString item = builtInCatalogue_.empty() ? QString::fromLatin1(kFileItem)
                                                 : BuiltInItemName(builtInCatalogue_);
  findChild<QAction*>(item)->setChecked(true);
  ShowStatus();
}

}  // namespace tilemond
