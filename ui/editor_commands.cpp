// Picture > "Edit studs..." and "Adjustments...": the stud editor and the adjustments panel on
// the main window's project, every change one step of its undo stack.
#include <QCheckBox>
#include <memory>

#include "core/base/error.h"
#include "core/colour/adjustments.h"
#include "core/project/edit_steps.h"
#include "ui/Unit1.h"
#include "ui/adjustments_panel.h"
#include "ui/editor_view.h"
#include "ui/picture_view.h"
#include "ui/stud_editor.h"
#include "ui/window_places.h"

namespace tilemond {

// The main window's project as the stud editor sees it.
class TMainForm::EditorLink : public EditorHost {
 public:
  explicit EditorLink(TMainForm& main) : main_(main) {}
  const Project& project() const override { return main_.project_; }
  const Catalogue& catalogue() const override { return main_.ws_; }
  void takeStep(std::unique_ptr<ProjectStep> step) override {
    // A layout run reads the reduced picture while it lets events run: it stays as it is.
    if (main_.gate_.running()) {
      throw Error(
          "The studs cannot be changed while \"Calculate\" lays the bricks; edit them "
          "once it has ended.");
    }
    main_.DoStep(std::move(step));
  }
  // What "Brickcolor ->" makes of the source: the limits of owned parts and the backing of
  // round parts included.
  Mosaic uneditedMosaic() const override { return MosaicOf(main_.ReducedByChoice(), main_.ws_); }

 private:
  TMainForm& main_;
};

// The main window's picture and reduction choices as the adjustments panel sees them.
class TMainForm::AdjustmentsLink : public AdjustmentsHost {
 public:
  explicit AdjustmentsLink(TMainForm& main) : main_(main) {}
  Picture unadjustedSource() const override {
    const std::optional<ProjectPicture>& picture = main_.project_.picture;
    if (!picture || !picture->pixels) return {};
    Picture source = *picture->pixels;
    PressBrightness(source, picture->brightness);
    return source;
  }
  const Catalogue& reductionCatalogue() const override {
    // The colours "Brickcolor ->" would use now: the ticked column boxes.
    catalogue_ = main_.ws_;
    for (int c = 0; c < catalogue_.ColourCount; ++c) {
      catalogue_.Palette[c].Enabled = main_.HeaderBoxes[c]->isChecked() ? 1 : 0;
    }
    return catalogue_;
  }
  ReductionChoice reductionChoice() const override { return main_.ReductionByChoice(); }
  Adjustments adjustments() const override {
    return main_.project_.picture ? main_.project_.picture->adjustments : Adjustments{};
  }
  void adjust(const char* name, Adjustments after) override {
    if (!main_.project_.picture) return;
    main_.TakeStep(AdjustmentsStep(name, main_.project_.picture->adjustments, after));
    main_.Image15->setPicture(SourceOf(*main_.project_.picture));
  }

 private:
  TMainForm& main_;
  mutable Catalogue catalogue_;
};

void TMainForm::EditStudsClick(QObject* /*Sender*/) {
  if (!project_.mosaic) {
    throw Error("There are no studs to edit yet: press \"Brickcolor ->\" first.");
  }
  if (!StudEditor) {
    editorLink_ = std::make_shared<EditorLink>(*this);
    StudEditor = new TStudEditor(*editorLink_, this);
    StudEditor->show();
    PlaceBeside(*StudEditor, *this);
    StudEditor->view()->fit();
  }
  StudEditor->ShowProject();
  StudEditor->show();
  StudEditor->raise();
}

void TMainForm::AdjustmentsClick(QObject* /*Sender*/) {
  if (!project_.picture) throw Error("There is no picture to adjust yet: load one first.");
  if (!AdjustmentsPanel) {
    adjustmentsLink_ = std::make_shared<AdjustmentsLink>(*this);
    AdjustmentsPanel = new TAdjustmentsPanel(*adjustmentsLink_, this);
    AdjustmentsPanel->show();
    PlaceBeside(*AdjustmentsPanel, *this);
  }
  AdjustmentsPanel->ShowAdjustments();
  AdjustmentsPanel->show();
  AdjustmentsPanel->raise();
}

void TMainForm::ShowEditors() {
  if (StudEditor) StudEditor->ShowProject();
  if (AdjustmentsPanel && AdjustmentsPanel->isVisible()) AdjustmentsPanel->ShowAdjustments();
}

TMainForm::~TMainForm() {
  // The editors refer to the window's links; they go first.
  delete StudEditor;
  delete AdjustmentsPanel;
  if (MainForm == this) MainForm = nullptr;
}

}  // namespace tilemond
