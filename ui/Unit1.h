#pragma once

#include <QWidget>
#include <array>

#include "core/workspace.h"
#include "ui/command_gate.h"
#include "ui/dialogs.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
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
  std::array<QLabel*, 8> BrickImages;  // Image10, Image11, Image12, Image13, Image14, Image4,
                                       // Image3, Image5: types 0 to 7
  OpenDialog OpenPictureDialog1;
  OpenDialog OpenPhotoDialog;
  SaveDialog SaveDialog1;
  SaveDialog SavePictureDialog1;
  SaveDialog SaveInstructionsDialog;  // File > "Export instructions..."
  SaveDialog SavePreviewDialog;       // File > "Save preview..."

  // The working references of the workspace.
  std::array<QCheckBox*, 2 * kTableCapacity> HeaderBoxes{};
  QCheckBox* CurrentBox = nullptr;
  QLabel* CurrentLabel = nullptr;
  PictureView* CurrentSwatch = nullptr;

  // Creation and the selection matrix.
  void FormCreate(QObject* Sender);
  void BuildSelectionMatrix();
  void ColourBoxClick(QObject* Sender);
  void BrickBoxClick(QObject* Sender);
  void TrackBar1Change(QObject* Sender);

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
  QCheckBox* FindCheckBox(const QString& name) const;
  QLabel* FindLabel(const QString& name) const;

  Workspace ws_;
  CommandGate gate_;
  // Whether "Brickcolor ->" has run: until then "Save Picture..." has nothing to save.
  bool reduced_ = false;
};

// The main window, set before its creation handler runs.
extern TMainForm* MainForm;

// The names of the run-time controls: colour index first, then type index, in decimal.
QString SwatchName(int c);
QString ColourBoxName(int c);
QString RowBoxName(int t);
QString CellBoxName(int c, int t);
QString CountLabelName(int c, int t);

}  // namespace tilemond
