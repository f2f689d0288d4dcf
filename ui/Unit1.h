#pragma once

#include <QWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "core/exports.h"
#include "core/workspace.h"
#include "ui/command_gate.h"
#include "ui/dialogs.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;

namespace tilemond {

class PictureView;
class ScrollBox;

// The main window: the source and reduced pictures, the commands of the road of a picture, and
// the selection matrix of brick types by colours that it builds at run time. Its controls carry
// the names the commands look them up by.
class TMainForm : public QWidget {
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  Workspace& workspace() { return ws_; }
  const Workspace& workspace() const { return ws_; }
  CommandGate& gate() { return gate_; }
  const Picture& SourcePicture() const;
  const Picture& ReducedPicture() const;

  // Designed controls.
  ScrollBox* ScrollBox1;
  PictureView* Image15;
  ScrollBox* ScrollBox2;
  PictureView* Image2;
  PictureView* Image1;
  QPushButton* Button4;
  QPushButton* Button2;
  QPushButton* Button5;
  QPushButton* Button1;
  QLabel* Label1;
  QSlider* TrackBar1;
  QLineEdit* Edit1;
  QPushButton* Button3;
  QPushButton* Button6;
  QPushButton* Button9;
  QPushButton* Button7;
  QPushButton* Button8;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label6;
  QLabel* Label4;
  QLabel* Label5;
  QFrame* Panel1;
  // One picture per brick type: Image10, Image11, Image12, Image13, Image14, Image4, Image3,
  // Image5 for types 0 to 7, BrickImage<t> for further types.
  std::vector<QLabel*> BrickImages;
  // Holds the matrix, its headers and the brick pictures when they do not fit in the window;
  // null while they do, as the classic catalogue does.
  QScrollArea* ScrollBox3 = nullptr;
  OpenDialog OpenPictureDialog1;
  OpenDialog OpenPhotoDialog;
  SaveDialog SaveDialog1;
  SaveDialog SavePictureDialog1;
  SaveDialog SaveInstructionsDialog;  // File > "Export instructions..."
  SaveDialog SavePreviewDialog;       // File > "Save preview..."
  OpenDialog OpenCatalogueDialog1;

  // The working references of the workspace.
  // The column boxes from slot 0, the row boxes from slot RowBoxSlot(0): slot 20 + t, past the
  // column boxes of a catalogue of more than 20 colours.
  std::vector<QCheckBox*> HeaderBoxes;
  int RowBoxSlot(int t) const { return std::max(20, ws_.ColourCount) + t; }
  QCheckBox* CurrentBox = nullptr;
  QLabel* CurrentLabel = nullptr;
  PictureView* CurrentSwatch = nullptr;

  // Creation and the selection matrix.
  void FormCreate(QObject* Sender);
  void BuildSelectionMatrix();
  void ColourBoxClick(QObject* Sender);
  void BrickBoxClick(QObject* Sender);
  void TrackBar1Change(QObject* Sender);

  // Makes `catalogue` the window's catalogue: the selection matrix is built anew for it with
  // every box ticked and no counts, the reduced picture, the model and the result are cleared
  // since they belong to the old one, and the loaded picture stays.
  void UseCatalogue(const Catalogue& catalogue);
  // Whether "Export XML..." gives each lot its quantity (MINQTY).
  WantedQuantity wantedQuantity() const { return wantedQuantity_; }
  void setWantedQuantity(WantedQuantity quantity) { wantedQuantity_ = quantity; }
  // "Open catalogue file...": the file is read and checked whole before anything changes, so a
  // refused one leaves the window as it was.
  void OpenCatalogueFile();

  // Commands.
  void Button4Click(QObject* Sender);  // "Load..."
  // "Load photo...": any photo the photo road reads, scaled to the studs the user asks for.
  void LoadPhotoClick(QObject* Sender);
  void ScrollBox1DblClick(QObject* Sender);
  void Image15DblClick(QObject* Sender);
  void Button2Click(QObject* Sender);  // "Heller"
  void Button5Click(QObject* Sender);  // "Dunkler"
  void Button1Click(QObject* Sender);  // "Brickcolor ->"
  void Button3Click(QObject* Sender);  // "Calculate"
  void Button6Click(QObject* Sender);  // "Export CSV..."
  void Button9Click(QObject* Sender);  // "Export XML..."
  void Button7Click(QObject* Sender);  // "Export LDR..."
  void Button8Click(QObject* Sender);  // "Save Picture..."
  // The documents of the mosaic in the result window, from the File menu.
  void ExportInstructionsClick(QObject* Sender);  // "Export instructions..."
  void SavePreviewClick(QObject* Sender);         // "Save preview..."

 private:
  void CreateDesignedControls();
  void SetTabOrder();
  void BindCommands();
  // Connects `button` to `handler`, run inside the guard; `held` commands wait for a running
  // layout run to end (CommandGate).
  void Bind(QAbstractButton* button, void (TMainForm::*handler)(QObject*), bool held);
  void Brighten(int step);
  // Makes `picture` the source picture, as loaded from the file `name`.
  void ShowSource(Picture picture, const QString& name);
  void ExportTextFile(const QString& defaultExt, const QString& filter, bool wantedList);
  // Removes every run-time control of the matrix and the brick pictures.
  void DestroySelectionMatrix();
  void MakeBrickPictures();
  // Where the matrix controls go: the window itself, or the inside of ScrollBox3 made when the
  // matrix of the workspace's catalogue does not fit.
  void PlaceMatrixHost();
  // The place of a matrix control given in window coordinates, inside the matrix host.
  QPoint InHost(int left, int top) const { return QPoint(left, top) - hostOrigin_; }
  QCheckBox* FindCheckBox(const QString& name) const;
  QLabel* FindLabel(const QString& name) const;

  Workspace ws_;
  CommandGate gate_;
  // Whether "Brickcolor ->" has run: until then "Save Picture..." has nothing to save.
  bool reduced_ = false;
  WantedQuantity wantedQuantity_ = WantedQuantity::kRemarksOnly;
  QWidget* matrixHost_ = nullptr;
  QPoint hostOrigin_;
};

// The main window, set before its creation handler runs.
extern TMainForm* MainForm;

// The names of the run-time controls: colour index first, then type index, in decimal.
QString SwatchName(int c);
QString ColourBoxName(int c);
QString RowBoxName(int t);
// With more than 10 types a separator keeps the two indices apart ("CBox1_12" and "CBox11_2"),
// so the names stay unique; up to 10 they are written without one ("CBox112").
QString CellBoxName(int c, int t, int typeCount = 8);
QString CountLabelName(int c, int t, int typeCount = 8);

}  // namespace tilemond
