#pragma once

#include <QWidget>

#include "core/layout/drawing.h"
#include "ui/dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

namespace tilemond {

class DrawingView;
class UpDown;

// The result window: the drawing of the last layout run, its dotted grid, and the controls of
// "Save...". Made once, hidden, right after the main window; closing it only hides it.
class TBildForm : public QWidget {
 public:
  explicit TBildForm(QWidget* parent = nullptr);
  ~TBildForm() override;

  // The ResultPicture as a description; Image1 shows it as it is, grid included when on, and
  // Image2 (never shown) the CleanResultPicture, the same without grid.
  ResultDrawing& drawing() { return drawing_; }
  const ResultDrawing& drawing() const { return drawing_; }

  // What the layout run does with this window before it lays the first brick: shows it in
  // front, takes the grid off, and gives both pictures the new size with nothing laid yet.
  void PrepareForRun(std::int32_t studSize, std::int32_t widthStuds, std::int32_t heightStuds);
  void PaintGrid();
  // Forgets the drawing of the last run (nothing laid, no size), as when the catalogue it was
  // laid with is given up. The grid settings and the window's place stay.
  void ClearResult();
  // The window keeps the place it has (one restored from the settings): the first run shows it
  // there rather than beside the main window.
  void KeepPlace() { placed_ = true; }

  // Designed controls.
  QScrollArea* Scroller;  // the form's own scrolling
  DrawingView* Image1;
  DrawingView* Image2;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QPushButton* Button1;
  QSlider* TrackBar1;
  QLineEdit* Edit1;
  UpDown* UpDownX;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  UpDown* UpDownY;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBoxStuds;  // "Studs": Image1 shows the bricks as built
  QLabel* Label2;
  QLabel* Label3;
  SaveDialog SavePictureDialog1;

  void FormCreate(QObject* Sender);
  void TrackBar1Change(QObject* Sender);
  void RadioButton1Click(QObject* Sender);
  void RadioButton2Click(QObject* Sender);
  void UpDownXClick(QObject* Sender);
  void UpDownYClick(QObject* Sender);
  void CheckBox1Click(QObject* Sender);
  void CheckBoxStudsClick(QObject* Sender);
  void Button1Click(QObject* Sender);  // "Save..."

 private:
  void CreateDesignedControls();
  void BindHandlers();
  void SizePictures(int width, int height);
  void ShowCleanCopy();

  ResultDrawing drawing_;
  bool placed_ = false;
  QWidget* client_;
};

extern TBildForm* BildForm;

}  // namespace tilemond
