#pragma once

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/colour/colour_choice.h"
#include "core/colour/reduction_choice.h"
#include "core/export/exports.h"
#include "core/export/mosaic_lists.h"
#include "core/layout/layout.h"
#include "core/layout/workspace.h"
#include "core/project/project.h"
#include "core/project/undo.h"
#include "exact/cover_lp.h"
#include "ui/command_gate.h"
#include "ui/dialogs.h"
#include "ui/recent_files.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;

namespace tilemond {

class PictureRefused;
class TAdjustmentsPanel;
class TStudEditor;
class PictureView;
class ScrollBox;

// The main window: the source and reduced pictures, the commands of the road of a picture, and
// the selection matrix of brick types by colours that it builds at run time. Its controls carry
// the names the commands look them up by. They lie in Client(), the window's client area below
// the menu bar, at their designed places; controls added later belong there too.
class TMainForm : public QMainWindow {
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  Workspace& workspace() { return ws_; }
  const Workspace& workspace() const { return ws_; }
  CommandGate& gate() { return gate_; }
  const Picture& SourcePicture() const;
  const Picture& ReducedPicture() const;
  QWidget* Client() const { return client_; }

  // The menu bar is where options are offered. It starts with "File", "Picture" and "Help".
  //
  // Menu(title) returns the top-level menu of that title ("File", "Picture", "Catalogue", ...;
  // an "&" marking a mnemonic is ignored when titles are compared), making it just before "Help"
  // when there is none yet, so menus appear in the order they were first asked for.
  //
  // AddCommand appends to `menu` an item that runs `handler` the way the buttons run theirs:
  // inside the guard (a failure shows the standard error display, never reaches the event
  // loop), and, when `held`, through the CommandGate, so while a layout run lets events run the
  // command waits for it to end. Hold every command that reads or rewrites what a run writes
  // (the model, the counts, the count labels, the drawing). Items held under the same text are
  // held once. Returns the item (to add shortcuts, make it checkable, give it a name, ...).
  //
  //   QMenu* colours = MainForm->Menu("Colours");
  //   MainForm->AddCommand(colours, "Match by ...", [] { ... }, true);
  QMenu* Menu(const QString& title);
  // The pictures loaded last, newest first, at most kRecentPictureCount; File > Recent pictures
  // offers them.
  QStringList RecentPictures() const { return recentPictures_.paths(); }
  void SetRecentPictures(const QStringList& pictures) { recentPictures_.setPaths(pictures); }
  // The studs and crop of the recent pictures that were loaded as photos, by path; opening one
  // of them from File > Recent pictures loads it so again, without asking.
  const QHash<QString, PhotoChoice>& RecentPhotos() const { return recentPhotos_; }
  void SetRecentPhotos(const QHash<QString, PhotoChoice>& photos) { recentPhotos_ = photos; }
  // Loads the picture at `path` as "Load..." does after its dialog (same route, same refusals,
  // shown by the standard error display); the open dialog proposes it next. For a dropped
  // file, a recent picture and the program's first argument.
  void OpenPicture(const QString& path);
  QAction* AddCommand(QMenu* menu, const QString& text, std::function<void()> handler, bool held,
                      const QKeySequence& shortcut = {});
  // How "Brickcolor ->" matches and whether it dithers; the Colours menu sets it.
  ColourChoice& colourChoice() { return colourChoice_; }
  // How "Calculate" lays the bricks; the Bricks menu sets it.
  LayoutStrategy& layoutStrategy() { return layoutStrategy_; }
  // The exact solver that "Calculate" hands the fewest-bricks layout's models to (the diving LP
  // of exact/); tests put one of their own in its place.
  CoverSolver& exactSolver() { return exactSolver_; }

  // The work as a value (core/project): what the user chose, the picture, the mosaic. Every
  // command that changes the work is a step on it through the undo stack (TakeStep, NoteChoices),
  // and undo, redo and opening a project show it in the controls (ShowProject). A user who
  // never saves a project need not know of it: the project only follows the controls.
  const Project& project() const { return project_; }
  const UndoStack& undoStack() const { return undo_; }
  // The project file open in the window; empty while none is (nothing saved or opened yet).
  const QString& ProjectPath() const { return projectPath_; }
  // Makes the controls as they are the start of the work: a clean project without steps. The
  // program calls it once its remembered choices are restored, and File > New goes back to it.
  void StartProject();
  // Does `step` on the project, for a command that has shown its change in the controls itself
  // (a press, a load, a click); the caption and the Edit menu follow.
  void TakeStep(std::unique_ptr<ProjectStep> step);
  // Does `step` on the project and shows the whole project in the controls: for a step that
  // a command makes on the project alone (an edit stroke of the editor, a crop).
  void DoStep(std::unique_ptr<ProjectStep> step);
  // Takes the choices of the controls into the project as the step `name` ("Bricksize",
  // "Paint Grid", a colour's name), when they differ from the project's; consecutive steps of
  // one name (a slider dragged) are one. Called after every control that makes a choice.
  void NoteChoices(const QString& name);
  // Edit > Undo and Redo.
  void Undo();
  void Redo();
  // File > New, "Open project...", "Save project", "Save project as...". New and opening ask
  // first whether to save unsaved changes (AskToSaveChanges).
  void NewProject();
  void OpenProjectClick();
  // Opens the project file `path` as "Open project..." does after its dialog: the file is read
  // and checked whole before anything changes. For a recent or dropped project and the
  // program's first argument.
  void OpenProject(const QString& path);
  // Saves to the project file open, or asks for one; false when cancelled.
  bool SaveProject();
  bool SaveProjectAs();
  // With unsaved changes, asks Save, Discard or Cancel: true to go on (saved or discarded).
  bool AskToSaveChanges();
  // The project files opened or saved last, newest first, at most kRecentPictureCount.
  QStringList RecentProjects() const { return recentProjects_.paths(); }
  void SetRecentProjects(const QStringList& projects) { recentProjects_.setPaths(projects); }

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
  // The status bar's parts: the mosaic's size, the bricks of the last "Calculate", the catalogue.
  QLabel* StatusSize = nullptr;
  QLabel* StatusBricks = nullptr;
  QLabel* StatusCatalogue = nullptr;
  // What the owned parts cover of the last "Calculate"; hidden without owned parts.
  QLabel* StatusOwned = nullptr;
  // The backing and the baseplates; hidden for square parts without baseplates.
  QLabel* StatusBacking = nullptr;
  // One picture per brick type, made by MakeBrickPictures.
  std::vector<QLabel*> BrickImages;
  // Holds Panel1 when the matrix does not fit in the window, with scroll bars; null while it
  // fits, as the classic one does. The swatches with their boxes above it and the brick pictures
  // with their boxes beside it then lie in two strips that follow its scrolling, so the heads of
  // the columns and rows stay in sight.
  QScrollArea* ScrollBox3 = nullptr;
  OpenDialog OpenPictureDialog1;
  OpenDialog OpenPhotoDialog;
  SaveDialog SaveDialog1;
  SaveDialog SavePictureDialog1;
  SaveDialog SaveInstructionsDialog;  // File > "Export instructions..."
  SaveDialog SavePreviewDialog;       // File > "Save preview..."
  OpenDialog OpenCatalogueDialog1;
  OpenDialog OpenProjectDialog;
  SaveDialog SaveProjectDialog;
  OpenDialog OpenInventoryDialog1;  // Catalogue > "Parts I own..."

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
  // Whether "Export XML..." gives each lot its quantity (MINQTY); the Catalogue menu sets it.
  WantedQuantity wantedQuantity() const { return wantedQuantity_; }
  // Catalogue > "Open catalogue file...": the file is read and checked whole before anything
  // changes, so a refused one leaves the window and the menu as they were.
  void OpenCatalogueFile();
  // Catalogue > "Parts I own...": reads an inventory (BrickLink XML or CSV) whole before
  // anything changes, so a refused one leaves the owned parts as they were; lots that match no
  // type and colour of the catalogue are named in a message. "Export XML..." then lists only
  // what is missing, and the status bar says what the owned parts cover.
  void OpenOwnedParts();
  // The owned parts read last, and whether "Brickcolor ->" keeps each colour within the studs
  // they cover (Colours > "Colours within stock"); none until an inventory is read.
  const std::optional<ProjectOwned>& ownedParts() const { return project_.owned; }
  // Colours > "Colours within stock", ticked or unticked.
  void LimitColoursClick();
  // Catalogue > "Backing" > a colour, and "Baseplates" > "None" or a size: each a step of the
  // project's choices. The backing is what round parts are matched on by the next
  // "Brickcolor ->" and drawn on by the next "Calculate"; the baseplates, in the backing
  // colour, join the parts list and the wanted list of the laid mosaic. A baseplate not known
  // to be made in the backing colour is named in a message.
  void ChooseBacking(int c);
  void ChooseBaseplate(std::int32_t side);
  // The baseplates of the project's choice under the laid mosaic; none without the choice.
  // Throws Error as BackingIndex.
  std::optional<BaseplateLot> LaidBaseplates() const;

  // Commands.
  void Button4Click(QObject* Sender);  // "Load..."
  // Picture > "Edit studs...": the stud editor on the mosaic; "Adjustments...": the panel of
  // brightness, contrast and saturation with its preview. Each is made on first use and kept.
  void EditStudsClick(QObject* Sender);
  void AdjustmentsClick(QObject* Sender);
  TStudEditor* StudEditor = nullptr;
  TAdjustmentsPanel* AdjustmentsPanel = nullptr;

  // "Load photo...": any photo the photo road reads, scaled to the studs the user asks for.
  void LoadPhotoClick(QObject* Sender);
  // Picture > "Crop and size...": the part and size of the photo loaded, asked anew.
  void CropAndSizeClick(QObject* Sender);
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

 protected:
  // A single local file dropped on the window is opened by OpenProject when it is a project
  // file (.tilemond), else by OpenPicture; anything else is not taken.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // While a project is open with unsaved changes, Quit and the window's close ask first.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateDesignedControls();
  void SetTabOrder();
  void BindCommands();
  // Connects `button` to `handler`, run inside the guard; `held` commands wait for a running
  // layout run to end (CommandGate).
  void Bind(QAbstractButton* button, void (TMainForm::*handler)(QObject*), bool held);
  // Runs `body` inside the guard; `held` through the gate under `name`.
  void RunCommand(const QString& name, bool held, const std::function<void()>& body);
  void BuildMenuBar();
  // The File menu (projects, pictures, exports, Quit) and the Picture menu (presses, the road's
  // buttons, the photo and the editors).
  void BuildFileMenu();
  void BuildPictureMenu();
  // The matrix's cell and row boxes as they are ticked.
  MatrixTicks TicksOfMatrix() const;
  // The Colours menu's "Colours within stock", enabled once owned parts are read and ticked as
  // the project says, and the status bar, which names or counts them.
  void MarkOwnedParts();
  // "Brickcolor ->"'s reduction of the source picture to the enabled colours by the project's
  // choices (ReductionByChoice).
  Picture ReducedByChoice() const;
  // How "Brickcolor ->" reduces: the Colours menu's matching and dithering, within the stock of
  // the owned parts where the project says so, and for a catalogue of round parts (for them
  // only) as seen on the backing.
  ReductionChoice ReductionByChoice() const;
  // The backing colour's index: the project's choice, else the catalogue's Black. Throws Error
  // when the catalogue has no Black and none is chosen.
  std::int32_t BackingIndex() const;
  // The Catalogue menu's "Backing" and "Baseplates" submenus, in `catalogue`.
  void BuildBackingMenus(QMenu* catalogue);
  // The "Backing" submenu holds an item for each colour of the catalogue (made anew when the
  // catalogue changed); MarkBacking ticks the project's backing and baseplates there and shows
  // them in the status bar.
  void FillBackingMenu();
  void MarkBacking();
  void ShowBackingStatus();
  // The message of a baseplate not known to be made in the backing colour.
  void WarnOfBaseplates();
  // The Colours and Bricks menus: the choices "Brickcolor ->" and "Calculate" run with.
  void BuildChoiceMenus();
  // Whether the checkable menu item of that object name is checked.
  bool IsChecked(const QString& itemName) const;
  // A menu item that runs the handler of `button` as the button does, under its caption.
  QAction* AddButtonCommand(QMenu* menu, QAbstractButton* button,
                            void (TMainForm::*handler)(QObject*), bool held,
                            const QKeySequence& shortcut = {});
  void About();
  // Shows the project anew in the stud editor and the adjustments panel, where they are open.
  void ShowEditors();
  class EditorLink;
  class AdjustmentsLink;
  // Shared, not unique: the links are complete only in editor_commands.cpp.
  std::shared_ptr<EditorLink> editorLink_;
  std::shared_ptr<AdjustmentsLink> adjustmentsLink_;
  void MakeStatusBar();
  // Writes what the status bar shows anew.
  void ShowStatus();
  // The route of "Load..." once a file is chosen; a picture that loads heads the recent list.
  void LoadPictureFile(const QString& name);
  // Asks for the mosaic's size of the photo `name` and makes it the source picture; nothing
  // changes when the user cancels.
  void LoadPhotoFile(const QString& name);
  // Loads the photo `name` with `choice` and makes it the source picture; the recent pictures
  // keep the choice. The project notes it as the step `step`, with the presses and adjustments
  // of `keep` when given.
  void LoadPhotoAs(const QString& name, const PhotoChoice& choice,
                   const QString& step = QStringLiteral("Load photo..."),
                   const ProjectPicture* keep = nullptr);
  // After "Load..." refused the picture at `path` (too large, or a format it does not take):
  // when the photo road can read it, offers to load it as a photo and returns true; false
  // leaves the refusal to be shown.
  bool OfferPhoto(const QString& path, const PictureRefused& refused);
  // A recent picture whose file is there: loaded as it was last time (as a photo with its
  // studs and crop, or as "Load..." does).
  void OpenRecentPicture(const QString& path);
  // One press of `step` named `name` ("Heller", "Dunkler").
  void Brighten(int step, const QString& name);
  // Makes `picture` the source picture, as loaded from the file `name`.
  void ShowSource(Picture picture, const QString& name);
  void ExportTextFile(const QString& defaultExt, const QString& filter, bool wantedList);
  // The Catalogue menu: the built-in catalogues, "Open catalogue file..." and the wanted-list
  // quantity choice.
  void BuildCatalogueMenu();
  // Makes the built-in catalogue `name` the window's one, unless it is already.
  void ChooseBuiltInCatalogue(const std::string& name);
  // Reads the catalogue file at `path` and makes it the window's one. Throws Error, changing
  // nothing, for a file that is refused.
  void UseCatalogueFile(const QString& path);
  // Ticks the Catalogue menu's item of the catalogue in use; the item of a file shows its name.
  void MarkCatalogue();
  // The widget that holds the cell boxes and count labels of type `t`: Panel1, or in a scrolled
  // matrix one row of it, so that Qt's painting, which visits a changed control's siblings,
  // stays quick for a large one.
  QWidget* CellRow(int t) const;
  // The swatch and the column box of colour c; the box and the count label of cell (c, t).
  void MakeColumnHead(int c);
  void MakeCell(int c, int t);
  // A ticked box of the matrix in `host`, kept among its controls; a user's click on it calls
  // `click` (where given) with the box, then takes the choices as the step `step`.
  QCheckBox* AddMatrixBox(QWidget* host, const QString& name, const QString& text,
                          const QRect& geometry, const QString& step,
                          void (TMainForm::*click)(QObject*));
  // Makes the rows of a scrolled matrix, none while Panel1 is on the client area.
  void MakeCellRows();
  // Removes every run-time control of the matrix, the brick pictures, and the scrolled parts.
  void DestroySelectionMatrix();
  // The picture of each type of `catalogue` beside its row: the designed Image10, Image11,
  // Image12, Image13, Image14, Image4, Image3 and Image5 for types 0 to 7, BrickImage<t> after.
  void MakeBrickPictures(const Catalogue& catalogue);
  // Sizes Panel1 for the workspace's catalogue and decides where the matrix controls go: on
  // the client area at their designed places while the matrix fits, else ScrollBox3 and its two
  // strips are made.
  void PlaceMatrix();
  // The place of a swatch or colour box, and of a row box or brick picture, given in client
  // coordinates, inside the widget that holds it.
  QPoint InColumnHost(int left, int top) const { return QPoint(left, top) - columnOrigin_; }
  QPoint InRowHost(int left, int top) const { return QPoint(left, top) - rowOrigin_; }
  // The control of that name; throws Error when there is none of that kind. The run-time
  // matrix controls are found through matrixControls_, so a command that visits every cell
  // stays linear in the number of cells.
  QCheckBox* FindCheckBox(const QString& name) const;
  QLabel* FindLabel(const QString& name) const;
  QWidget* MatrixControl(const QString& name) const;
  // Calls `visit(c, t)` with CurrentLabel the count label of colour c and type t, for every cell
  // of the matrix, colour by colour.
  void ForEachCountLabel(const std::function<void(int c, int t)>& visit);
  // Empties every count label.
  void ClearCountLabels();
  // Enters `control` in matrixControls_ under its name.
  void KeepMatrixControl(QWidget* control);

  // The choices the controls hold now, in the project's terms.
  ProjectChoices ChoicesFromControls() const;
  // Writes the project into the controls; no choice is noted meanwhile.
  void ShowProject();
  void ShowProjectChoices();
  // The picture the user loaded last, as the project keeps it; `studs` and `crop` for a photo,
  // and the presses and adjustments of `keep` when given (the same photo cut anew).
  void NotePicture(const QString& name, const QString& step, std::optional<StudCount> studs,
                   std::optional<PhotoCrop> crop, const ProjectPicture* keep = nullptr);
  // After the catalogue changed to `choice` (the matrix made anew): the step `name`.
  void NoteCatalogue(const ProjectCatalogue& choice, const QString& name);
  // The caption, with the project's name and a star for unsaved changes, and the Edit menu.
  void ShowProjectState();
  void BuildEditMenu();
  // OpenProject's work, inside the guard and the hold.
  void OpenProjectFile(const QString& path);
  bool SaveProjectTo(const QString& path);
  // Makes `project` the window's work, its steps forgotten; `path` its file.
  void UseProject(Project project, const QString& path);
  // Forgets what the last layout run made (model, counts, drawing): it belongs to other work.
  void ClearRun();

  QWidget* client_ = nullptr;
  Project project_;
  UndoStack undo_;
  QString projectPath_;
  Project startProject_;
  RecentFiles recentProjects_{this, [this](const QString& path) { OpenProject(path); },
                              QStringLiteral("The project \"%1\" is no longer there. It has been "
                                             "taken off the recent projects.")};
  QAction* undoItem_ = nullptr;
  QAction* redoItem_ = nullptr;
  // Set while ShowProject writes the controls.
  bool showing_ = false;
  // The catalogue the matrix is built for.
  ProjectCatalogue shownCatalogue_;
  Workspace ws_;
  CommandGate gate_;
  // Whether "Brickcolor ->" has run: until then "Save Picture..." has nothing to save.
  bool reduced_ = false;
  RecentFiles recentPictures_{this, [this](const QString& path) { OpenRecentPicture(path); },
                              QStringLiteral("The picture \"%1\" is no longer there. It has been "
                                             "taken off the recent pictures.")};
  // The studs and crop each recent photo was loaded with, by its path.
  QHash<QString, PhotoChoice> recentPhotos_;
  // The photo the source picture was made from by the photo road, and how; none for a picture
  // loaded one pixel a stud.
  struct LoadedPhoto {
    QString path;
    PhotoChoice choice;
  };
  std::optional<LoadedPhoto> photo_;
  // The bricks the last "Calculate" laid; none once its counts are cleared.
  std::optional<std::int64_t> brickTotal_;
  // Whether the user cancelled the fewest-bricks search of the last "Calculate", which then laid
  // the best layout it had found.
  bool searchCancelled_ = false;
  ColourChoice colourChoice_;
  LayoutStrategy layoutStrategy_ = LayoutStrategy::kGreedy;
  CoverSolver exactSolver_ = SolveCoverDiving;
  WantedQuantity wantedQuantity_ = WantedQuantity::kRemarksOnly;
  // The built-in catalogue in use, or empty for the one read from catalogueFile_.
  std::string builtInCatalogue_ = "classic";
  QString catalogueFile_;
  // Where the swatches and colour boxes, and the row boxes and brick pictures lie, with the
  // client coordinates of each one's origin: the client area itself while the matrix fits.
  QWidget* columnHost_ = nullptr;
  QPoint columnOrigin_;
  QWidget* rowHost_ = nullptr;
  QPoint rowOrigin_;
  std::vector<QWidget*> cellRows_;
  // The colours the "Backing" submenu was filled with, by name and value.
  std::vector<std::pair<std::string, Colour>> backingColours_;
  // The run-time controls of the matrix by name (swatches, column, row and cell boxes, count
  // labels); emptied when the matrix is destroyed.
  QHash<QString, QPointer<QWidget>> matrixControls_;
};

// Whether `path` names a project file (by its extension, .tilemond).
bool IsProjectFile(const QString& path);

// Letter where the user's locale measures in inches the American way, A4 everywhere else: the
// paper of the instructions until a project says otherwise.
Paper LocalPaper();

// A mosaic wider or taller than this many studs is told in metres.
inline constexpr int kLargeMosaicStuds = 128;
// The status bar's text for a mosaic of `width` x `height` studs: "48 x 36 studs, 38.4 x 28.8
// cm"; beyond kLargeMosaicStuds in metres, and for a picture loaded one pixel a stud with the
// hint that "Load photo..." scales it.
QString MosaicSizeText(int width, int height, bool onePixelPerStud);
// Help > About: the program, its licence, and every library it uses with its version and
// licence.
QString AboutText();

// The main window, set before its creation handler runs.
extern TMainForm* MainForm;

// The names of the run-time controls: colour index first, then type index, in decimal.
QString SwatchName(int c);
QString ColourBoxName(int c);
QString RowBoxName(int t);
// The types of the classic catalogue, the one the window starts with.
inline constexpr int kClassicTypeCount = 8;
// The cell names of a catalogue of `typeCount` types: up to 10 types the type index is one
// digit and follows the colour index directly ("CBox112": colour 11, type 2), as the classic
// catalogue's names are; with more a separator keeps the two apart ("CBox1_12", "CBox11_2"), so
// the names stay unique for any size.
QString CellBoxName(int c, int t, int typeCount = kClassicTypeCount);
QString CountLabelName(int c, int t, int typeCount = kClassicTypeCount);
// The items of Catalogue > "Backing" (colour c) and "Baseplates" (0 for "None").
QString BackingItemName(int c);
QString BaseplateItemName(std::int32_t side);

}  // namespace tilemond
