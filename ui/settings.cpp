/*
 * Carries the state of the two windows to and from QSettings. RestoreSettings reads single values
 * through small helpers that yield nothing for a missing or unusable one, so a bad value does not
 * reach its control; StoreSettings writes the same keys from the controls. The key constants and
 * ForEachDialog serve both directions, which keeps the two matched. Recent photos travel as text
 * entries, made by PhotoEntry and read by ParsePhotoEntry, and they can be restored only after the
 * recent pictures.
 */
#include "ui/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <optional>
#include <utility>
#include <vector>

#include "ui/Bild.h"
#include "ui/Unit1.h"
#include "ui/up_down.h"

namespace tilemond {

namespace {

// These strings are the stored format: a value written under one name is not found again once its
// key is renamed here.
constexpr char kMainGeometry[] = "MainForm/geometry";
constexpr char kStudSizeKey[] = "MainForm/studSize";
constexpr char kRecentPictures[] = "MainForm/recentPictures";
constexpr char kRecentProjects[] = "MainForm/recentProjects";
constexpr char kProjectFolder[] = "Folders/project";
constexpr char kSaveProjectFolder[] = "Folders/saveProject";
constexpr char kRecentPhotos[] = "MainForm/recentPhotos";
constexpr char kOpenFolder[] = "Folders/load";
constexpr char kExportFolder[] = "Folders/export";
constexpr char kPictureFolder[] = "Folders/savePicture";
constexpr char kResultFolder[] = "Folders/saveResult";
constexpr char kPhotoFolder[] = "Folders/loadPhoto";
constexpr char kInstructionsFolder[] = "Folders/instructions";
constexpr char kPreviewFolder[] = "Folders/preview";
constexpr char kCatalogueFolder[] = "Folders/catalogue";
constexpr char kBildGeometry[] = "BildForm/geometry";
constexpr char kGrid[] = "BildForm/grid";
constexpr char kGridX[] = "BildForm/gridX";
constexpr char kGridY[] = "BildForm/gridY";
constexpr char kFormat[] = "BildForm/format";
constexpr char kQuality[] = "BildForm/quality";
// Values stored under kFormat, not keys; RestoreSettings compares the stored text with them.
constexpr char kBitmap[] = "bmp";
constexpr char kJpeg[] = "jpg";

// The integer stored under `key` when it is one and lies in [minimum, maximum].
std::optional<int> IntIn(const QSettings& settings, const char* key, int minimum, int maximum) {
  bool ok = false;
  // Read by way of text, so a number kept as a string and one kept as an integer come out alike. A
  // missing key gives an empty text, which toInt refuses just as it refuses "abc".
  const int value = settings.value(QString::fromLatin1(key)).toString().toInt(&ok);
  if (!ok || value < minimum || value > maximum) return std::nullopt;
  return value;
}

// Accepts just the two words a bool turns into as text. Anything else, a missing key or "1" for
// instance, gives nothing, which callers must tell apart from a stored false.
std::optional<bool> Flag(const QSettings& settings, const char* key) {
  const QString text = settings.value(QString::fromLatin1(key)).toString();
  if (text == QStringLiteral("true")) return true;
  if (text == QStringLiteral("false")) return false;
  return std::nullopt;
}

// The folder stored under `key` when it names one that still exists.
QString Folder(const QSettings& settings, const char* key) {
  const QString folder = settings.value(QString::fromLatin1(key)).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// The folder a dialog object would open in next: that of the file chosen last, or the one it
// was given at the start.
QString LastFolder(const QString& fileName, const QString& initialDir) {
  // For a file /a/b/c.png this is /a/b. The initial folder counts only while no file has been
  // chosen.
  return fileName.isEmpty() ? initialDir : QFileInfo(fileName).absolutePath();
}

// Calls visit(key, dialog) for every file dialog whose folder is remembered; const or not.
template <class Main, class Bild, class Visit>
void ForEachDialog(Main& main, Bild& bild, Visit visit) {
  // The one table of dialogs and keys: a line added here is both restored and stored. Main and
  // Bild are deduced as const when storing, and the visitor takes `auto&` to fit either case.
  visit(kOpenFolder, main.OpenPictureDialog1);
  visit(kPhotoFolder, main.OpenPhotoDialog);
  visit(kExportFolder, main.SaveDialog1);
  visit(kPictureFolder, main.SavePictureDialog1);
  visit(kInstructionsFolder, main.SaveInstructionsDialog);
  visit(kPreviewFolder, main.SavePreviewDialog);
  visit(kCatalogueFolder, main.OpenCatalogueDialog1);
  visit(kProjectFolder, main.OpenProjectDialog);
  visit(kSaveProjectFolder, main.SaveProjectDialog);
  visit(kResultFolder, bild.SavePictureDialog1);
}

// True iff a place was stored and restored.
bool RestoreGeometry(const QSettings& settings, const char* key, QWidget& window) {
  const QVariant value = settings.value(QString::fromLatin1(key));
  // The type is checked first, so a value that is not a byte array is never handed to the window;
  // restoreGeometry itself returns false for bytes it cannot use.
  return value.typeId() == QMetaType::QByteArray && window.restoreGeometry(value.toByteArray());
}

// A recent photo as one text: "W,H|path" or "W,H,X,Y,CW,CH|path" with its crop; the path
// comes last, so it may hold any character.
QString PhotoEntry(const QString& path, const PhotoChoice& choice) {
  // Studs 32 by 0 without a crop give "32,0|p.png"; with a crop at 10,20 of 300 by 200 they give
  // "32,0,10,20,300,200|p.png".
  QStringList numbers = {QString::number(choice.studs.width), QString::number(choice.studs.height)};
  if (const auto& crop = choice.crop) {
    numbers << QString::number(crop->x) << QString::number(crop->y) << QString::number(crop->width)
            << QString::number(crop->height);
  }
  return numbers.join(QLatin1Char(',')) + QLatin1Char('|') + path;
}

// The entry read back; nothing for one that is malformed or out of range.
std::optional<std::pair<QString, PhotoChoice>> ParsePhotoEntry(const QString& entry) {
  // The first bar ends the numbers, which hold none themselves, so further bars stay in the path.
  // An entry without a bar, or with nothing after it, is dropped.
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  if (bar < 0 || bar + 1 == entry.size()) return std::nullopt;
  const QStringList fields = entry.left(bar).split(QLatin1Char(','));
  if (fields.size() != 2 && fields.size() != 6) return std::nullopt;
  std::vector<int> n;
  for (const QString& field : fields) {
    bool ok = false;
    n.push_back(field.toInt(&ok));
    // Negative numbers end here for all fields, so the checks below need only look at zero and the
    // upper limit.
    if (!ok || n.back() < 0) return std::nullopt;
  }
  PhotoChoice choice{{n[0], n[1]}, std::nullopt};
  // The width must be at least 1, but a height of 0 is accepted: "32,0|p.png" is a good entry,
  // "0,32|p.png" is not.
  if (n[0] < 1 || n[0] > kMaxStuds || n[1] > kMaxStuds) return std::nullopt;
  if (n.size() == 6) {
    // A crop may start at 0 but must be at least one pixel wide and high.
    if (n[4] < 1 || n[5] < 1) return std::nullopt;
    choice.crop = PhotoCrop{n[2], n[3], n[4], n[5]};
  }
  return std::pair{entry.mid(bar + 1), choice};
}

}  // namespace

void RestoreSettings(const QSettings& settings, TMainForm& main, TBildForm& bild) {
  if (settings.status() != QSettings::NoError) return;
  RestoreGeometry(settings, kMainGeometry, main);
  if (RestoreGeometry(settings, kBildGeometry, bild)) bild.KeepPlace();
  // The limits come from the slider itself. Without this check setValue would pull a number out of
  // range to the nearest end instead of leaving the default.
  if (auto studs =
          IntIn(settings, kStudSizeKey, main.TrackBar1->minimum(), main.TrackBar1->maximum())) {
    main.TrackBar1->setValue(*studs);
  }
  QStringList recent = settings.value(QString::fromLatin1(kRecentPictures)).toStringList();
  // An empty entry names no file and would show as a blank item.
  recent.removeAll(QString());
  main.SetRecentPictures(recent);
  QStringList projects = settings.value(QString::fromLatin1(kRecentProjects)).toStringList();
  projects.removeAll(QString());
  main.SetRecentProjects(projects);
  // Needs SetRecentPictures to have run: a choice is kept only when its path is in the list the
  // window now holds. Should a path occur twice, the later entry replaces the earlier.
  QHash<QString, PhotoChoice> photos;
  for (const QString& entry : settings.value(QString::fromLatin1(kRecentPhotos)).toStringList()) {
    if (auto photo = ParsePhotoEntry(entry);
        photo && main.RecentPictures().contains(photo->first)) {
      photos.insert(photo->first, photo->second);
    }
  }
  main.SetRecentPhotos(photos);
  ForEachDialog(main, bild, [&settings](const char* key, auto& dialog) {
    dialog.InitialDir = Folder(settings, key);
  });

  for (auto [key, upDown] : {std::pair{kGridX, bild.UpDownX}, std::pair{kGridY, bild.UpDownY}}) {
    if (auto step = IntIn(settings, key, upDown->minimum(), upDown->maximum())) {
      upDown->setPosition(*step);
    }
  }
  // Both click handlers are called by hand, with a stored step or without one, after both
  // positions are set.
  bild.UpDownXClick(bild.UpDownX);
  bild.UpDownYClick(bild.UpDownY);
  // The condition asks whether a value was stored, not what it is, so a stored false still unticks
  // the box.
  if (auto grid = Flag(settings, kGrid)) bild.CheckBox1->setChecked(*grid);
  const QString format = settings.value(QString::fromLatin1(kFormat)).toString();
  // A text that is neither of the two leaves both buttons as they are.
  if (format == QLatin1String(kBitmap)) bild.RadioButton1->setChecked(true);
  if (format == QLatin1String(kJpeg)) bild.RadioButton2->setChecked(true);
  if (auto quality =
          IntIn(settings, kQuality, bild.TrackBar1->minimum(), bild.TrackBar1->maximum())) {
    bild.TrackBar1->setValue(*quality);
  }
}

// Writes the controls' values unchecked; the checks are made on reading, where the stored text may
// have been changed by other hands.
void StoreSettings(QSettings& settings, const TMainForm& main, const TBildForm& bild) {
  settings.setValue(QString::fromLatin1(kMainGeometry), main.saveGeometry());
  settings.setValue(QString::fromLatin1(kStudSizeKey), main.TrackBar1->value());
  settings.setValue(QString::fromLatin1(kRecentPictures), main.RecentPictures());
  settings.setValue(QString::fromLatin1(kRecentProjects), main.RecentProjects());
  QStringList photos;
  // Goes through the recent pictures rather than the choices, so a choice whose picture has left
  // the list is not written.
  for (const QString& path : main.RecentPictures()) {
    const auto photo = main.RecentPhotos().constFind(path);
    if (photo != main.RecentPhotos().cend()) photos << PhotoEntry(path, *photo);
  }
  settings.setValue(QString::fromLatin1(kRecentPhotos), photos);
  ForEachDialog(main, bild, [&settings](const char* key, const auto& dialog) {
    // A dialog not used in this run has no file name and so stores the folder it started with,
    // which keeps that folder remembered.
    settings.setValue(QString::fromLatin1(key), LastFolder(dialog.FileName, dialog.InitialDir));
  });
  settings.setValue(QString::fromLatin1(kBildGeometry), bild.saveGeometry());
  settings.setValue(QString::fromLatin1(kGrid), bild.CheckBox1->isChecked());
  settings.setValue(QString::fromLatin1(kGridX), bild.UpDownX->position());
  settings.setValue(QString::fromLatin1(kGridY), bild.UpDownY->position());
  // Anything but a ticked bitmap button is stored as jpg.
  settings.setValue(QString::fromLatin1(kFormat),
                    QString::fromLatin1(bild.RadioButton1->isChecked() ? kBitmap : kJpeg));
  settings.setValue(QString::fromLatin1(kQuality), bild.TrackBar1->value());
  // Writes the values out now rather than when QSettings next gets to it.
  settings.sync();
}

}  // namespace tilemond
