#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/project/project.h"
#include "core/project/undo.h"

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tilemond {

class EditorView;

// What the stud editor works on: the project of the main window, whose mosaic it shows and
// changes only by steps through the host's undo stack.
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  virtual const Project& project() const = 0;
  // The catalogue the project's colour indices name.
  virtual const Catalogue& catalogue() const = 0;
  // Does the step on the project and shows it in every window (the editor included).
  virtual void takeStep(std::unique_ptr<ProjectStep> step) = 0;
  // The mosaic of the last reduction without the edits: what "Clear edits" goes back to.
  virtual Mosaic uneditedMosaic() const = 0;
};

// The stud editor ("Edit studs..."): the mosaic zoomed (EditorView), the tools, the current
// colour among the enabled ones with its name, "Clear edits" and the zoom buttons. Every
// stroke of a tool is one EditStep: the pencil's from its press to its release, a fill and a
// replace at their click. The eyedropper makes the colour under it the current one.
class TStudEditor : public QWidget {
 public:
  enum class Tool { kPencil, kEyedropper, kFill, kReplace };

  explicit TStudEditor(EditorHost& host, QWidget* parent = nullptr);

  // Shows the host's project anew: its mosaic and the enabled colours.
  void ShowProject();

  Tool tool() const;
  void setTool(Tool tool);
  // The colour index the tools set.
  int currentColour() const;
  void setCurrentColour(int colour);

  EditorView* view() const { return view_; }
  QComboBox* ColourBox = nullptr;
  QPushButton* ClearEditsButton = nullptr;
  QLabel* ZoomLabel = nullptr;
  // The stud under the mouse and its colour: "Stud 12, 5: Red".
  QLabel* StudLabel = nullptr;

 private:
  // The bar of tools, colour and "Clear edits" above the view; the zoom buttons and the labels
  // below it; the view's mouse, the zoom keys and the button to the handlers.
  QHBoxLayout* MakeToolBar();
  QHBoxLayout* MakeZoomBar();
  void ConnectView();
  // Names the stud under the mouse, or nothing off the mosaic, in StudLabel.
  void Hovered(std::optional<QPoint> stud);
  void Pressed(QPoint stud);
  void Dragged(QPoint stud);
  // Marks the stud of `edit` as set by the stroke; false when the stroke had set it already.
  bool FirstInStroke(const Mosaic& mosaic, const StudEdit& edit);
  void Released();
  void Step(const char* name, std::vector<StudEdit> stroke);
  void ClearEditsClick();
  QToolButton* ToolButton(const char* name, const QString& text, Tool tool, const QString& tip);

  EditorHost& host_;
  QScrollArea* scroller_;
  EditorView* view_;
  QButtonGroup* tools_;
  // The pencil's stroke while the button is down, and where it was last.
  std::vector<StudEdit> stroke_;
  // The studs of stroke_, a byte a stud of the mosaic by rows (y * width + x), so that a stroke
  // sets each stud once however often it crosses it, at a constant cost a stud.
  std::vector<std::uint8_t> stroked_;
  std::int32_t strokedWidth_ = 0;
  QPoint last_;
};

}  // namespace tilemond
