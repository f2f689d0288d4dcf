// The Colours and Bricks menus: how "Brickcolor ->" finds each pixel's brick colour and whether
// it dithers, and how "Calculate" lays the bricks. Each choice is read when its command runs.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "ui/Unit1.h"

namespace tilemond {

namespace {

// A checkable item named `name` in `menu`.
QAction* Checkable(QAction* item, const QString& name, bool checked) {
  // IsChecked finds an item by this object name, so it must match the string the handlers below
  // look up.
  item->setObjectName(name);
  item->setCheckable(true);
  // Setting the tick from code emits toggled but not triggered.
  item->setChecked(checked);
  return item;
}

}  // namespace

// Searches the form's descendants by object name. A name that matches no action reads as unticked
// rather than failing, so a misspelt name silently turns its choice off.
bool TMainForm::IsChecked(const QString& itemName) const {
  const auto* item = findChild<QAction*>(itemName);
  return item && item->isChecked();
}

// The starting ticks are taken from colourChoice_ and layoutStrategy_, so both need their initial
// values before this runs; afterwards the handlers write the ticks back to them.
void TMainForm::BuildChoiceMenus() {
  QMenu* colours = Menu(QStringLiteral("&Colours"));
  // An action group is exclusive by default: ticking one matching rule clears the other.
  auto* matching = new QActionGroup(colours);
  const auto addMatching = [&](const QString& text, const QString& name, Matching m) {
    matching->addAction(Checkable(AddCommand(
                                      colours, text,
                                      [this, m, text] {
                                        // m and text are captured by value because the handler
                                        // runs long after addMatching's arguments are gone.
                                        colourChoice_.matching = m;
                                        NoteChoices(text);
                                      },
                                      false),
                                  name, colourChoice_.matching == m));
  };
  addMatching(QStringLiteral("Nearest by RGB"), QStringLiteral("MatchRgbItem"), Matching::kRgb);
  addMatching(QStringLiteral("Nearest as the eye sees (CIEDE2000)"),
              QStringLiteral("MatchPerceptualItem"), Matching::kPerceptual);
  colours->addSeparator();
  Checkable(AddCommand(
                colours, QStringLiteral("Floyd-Steinberg dithering"),
                [this] {
                  // Qt flips a checkable action before emitting triggered, so the tick read here
                  // is already the new one.
                  colourChoice_.dithering = IsChecked(QStringLiteral("DitherItem"))
                                                ? Dithering::kFloydSteinberg
                                                : Dithering::kNone;
                  NoteChoices(QStringLiteral("Floyd-Steinberg dithering"));
                },
                false),
            QStringLiteral("DitherItem"), colourChoice_.dithering == Dithering::kFloydSteinberg);
  QAction* limit = Checkable(
      AddCommand(
          colours, QStringLiteral("Colours within stock"), [this] { LimitColoursClick(); }, false),
      QStringLiteral("LimitColoursItem"), false);
  // Unlike the other ticks, this one starts off whatever the members hold, and the item stays
  // greyed out until it is enabled elsewhere.
  limit->setEnabled(false);
  limit->setToolTip(
      QStringLiteral("\"Brickcolor ->\" keeps each colour within the studs the parts you own "
                     "cover (Catalogue > \"Parts I own...\")"));

  QMenu* bricks = Menu(QStringLiteral("&Bricks"));
  // Held: a layout run in progress keeps the strategy it started with.
  Checkable(AddCommand(
                bricks, QStringLiteral("Fewest bricks"),
                [this] {
                  // Ticked gives kFewest, cleared gives kGreedy; the member is set before
                  // NoteChoices is called.
                  layoutStrategy_ = IsChecked(QStringLiteral("FewestBricksItem"))
                                        ? LayoutStrategy::kFewest
                                        : LayoutStrategy::kGreedy;
                  NoteChoices(QStringLiteral("Fewest bricks"));
                },
                true),
            QStringLiteral("FewestBricksItem"), layoutStrategy_ == LayoutStrategy::kFewest);
}

}  // namespace tilemond
