#include "batch/batch_run.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "batch/load_alongside.h"
#include "batch/output_files.h"
#include "batch/progress.h"
#include "batch/project_road.h"
#include "batch/roads.h"
#include "core/base/files.h"
#include "core/catalogue/owned_parts.h"
#include "core/colour/adjustments.h"
#include "core/colour/brightness.h"
#include "core/colour/colour_choice.h"
#include "core/colour/reduction_choice.h"
#include "core/export/exports.h"
#include "core/export/mosaic_lists.h"
#include "core/export/owned_wanted.h"
#include "core/layout/model_stream.h"
#include "core/layout/workspace.h"
#include "core/project/project_file.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"
#include "inventory/inventory_file.h"

namespace tilemond {

namespace {

// "<colour> <type>: <count>" for every count label that holds one, colour by colour as the
// exports list them, then the total.
void PrintCounts(const Workspace& ws, std::ostream& out) {
  const CountTexts texts = CountTextsFromBrickCounts(ws);
  std::int64_t total = 0;
  for (int c = 0; c < ws.ColourCount; ++c) {
    for (int t = 0; t < ws.BrickTypeCount; ++t) {
      if (texts[c][t].empty()) continue;
      out << ws.Palette[c].Name << ' ' << ws.BrickTypes[t].Name << ": " << texts[c][t] << '\n';
      total += ParseCount(texts[c][t]);
    }
  }
  out << "Total: " << total << '\n';
}

// The backing colour's index: --backing's, else the catalogue's Black. Throws Error when the
// catalogue has no Black.
std::int32_t BackingIndex(const Catalogue& catalogue, const BatchOptions& options) {
  if (const std::int32_t backing = BackingOf(catalogue, options.backing); backing >= 0) {
    return backing;
  }
  throw Error("The catalogue has no colour named Black for the backing; --backing chooses one.");
}

// The baseplates of --baseplate under a mosaic of `width` x `height` studs; none without it.
std::optional<BaseplateLot> BaseplatesOfRun(const Catalogue& catalogue, const BatchOptions& options,
                                            std::int32_t width, std::int32_t height) {
  if (options.baseplate == 0) return std::nullopt;
  return BaseplatesOf(options.baseplate, BackingIndex(catalogue, options), width, height);
}

// A maker of a file of text `items`, written in blocks as they are, never joined into one text
// (the model of a 999 x 999 picture is 5.5 MB).
MakeFile TextOf(std::vector<std::string> items) {
  return [items = std::move(items)](AtomicFileWriter& writer) { WriteTextItems(writer, items); };
}

// The model: the end of its stream where it was written while laid, else the whole model.
void MakeModel(const BatchOptions& options, const Workspace& ws, OutputFiles& files,
               ModelStream* stream) {
  if (stream) {
    files.make(options.ldr, [&ws, stream](AtomicFileWriter&) { stream->finish(ws.LDrawLines); });
  } else {
    files.make(options.ldr,
               [&ws](AtomicFileWriter& writer) { WriteTextItems(writer, ws.LDrawLines); });
  }
}

// The parts list and the wanted list, each with the baseplates of --baseplate. With owned parts
// the wanted list holds only what is missing.
void MakeLists(const BatchOptions& options, const Workspace& ws, const OwnedParts* owned,
               OutputFiles& files) {
  const CountTexts counts = CountTextsFromBrickCounts(ws);
  const std::optional<BaseplateLot> plates =
      BaseplatesOfRun(ws, options, ws.PictureWidth, ws.PictureHeight);
  if (options.csv) files.make(options.csv, TextOf(PartsListOf(ws, counts, plates)));
  if (options.xml) {
    files.make(options.xml,
               TextOf(WantedListOf(ws, counts, options.wantedQuantity, owned, plates)));
  }
}

// The result drawing, as BMP or JPEG.
void MakeResult(const BatchOptions& options, const ResultDrawing& drawing, Progress& progress,
                OutputFiles& files) {
  const std::int64_t width = drawing.pixelWidth();
  const RowSource resultRows = [&drawing, width](std::int64_t y, Colour* row) {
    drawing.renderRow(y, 0, width, row);
  };
  files.make(
      options.result, [&options, &drawing, &progress, width, resultRows](AtomicFileWriter& writer) {
        const std::int64_t height = drawing.pixelHeight();
        if (options.format == ResultFormat::kBmp) {
          WriteBmp(writer, width, height, progress.rows(height, resultRows));
        } else {
          WriteJpeg(writer, width, height, options.quality, progress.rows(height, resultRows));
        }
      });
}

// The instructions and the preview, made one after the other on the run's own thread.
void MakeDocuments(const BatchOptions& options, const Workspace& ws, const ResultDrawing& drawing,
                   Progress& progress, OutputFiles& files) {
  files.make(
      options.instructions,
      [&options, &ws, &drawing, &progress](AtomicFileWriter& writer) {
        LoadedDocumentRoad().instructions(
            writer, ws, drawing, options.sectionSide, options.paper,
            [&progress](std::int64_t pages) { return progress.steps(pages); });
      },
      true);
  files.make(
      options.preview,
      [&options, &drawing, &progress](AtomicFileWriter& writer) {
        LoadedDocumentRoad().preview(writer, drawing, options.previewStud,
                                     [&progress](std::int64_t height, RowSource rows) {
                                       return progress.rows(height, std::move(rows));
                                     });
      },
      true);
}

// Makes the outputs that follow the layout; the model first, the largest file, so that its
// thread starts before the others'.
void MakeOutputs(const BatchOptions& options, const Workspace& ws, const ResultDrawing& drawing,
                 const OwnedParts* owned, Progress& progress, OutputFiles& files,
                 ModelStream* stream) {
  MakeModel(options, ws, files, stream);
  MakeLists(options, ws, owned, files);
  MakeResult(options, drawing, progress, files);
  MakeDocuments(options, ws, drawing, progress, files);
}

// The owned parts of a run: those of --owned, read now, else those of the project it runs
// from; none without either.
std::optional<ProjectOwned> OwnedChoice(const BatchOptions& options) {
  std::optional<ProjectOwned> owned;
  if (options.owned) {
    owned.emplace();
    owned->fileName = std::filesystem::path(*options.owned).filename().string();
    owned->lots = ReadOwnedLots(*options.owned);
  } else if (options.project && options.project->owned) {
    owned = options.project->owned;
  }
  if (owned) owned->limitColours = options.limitColoursOwned;
  return owned;
}

// The reduction the run asks for: within the studs the owned parts cover where it limits the
// colours, and for a catalogue of round parts with each colour as it is seen on the backing.
ReductionChoice ReductionOfRun(const Catalogue& catalogue, const BatchOptions& options,
                               const OwnedParts* owned) {
  ReductionChoice choice;
  choice.colourChoice = options.colourChoice;
  if (options.limitColoursOwned) {
    choice.limits = OwnedStuds(catalogue, *owned, options.ticks.cell, options.ticks.row);
  }
  if (IsRoundCatalogue(catalogue)) choice.backing = BackingIndex(catalogue, options);
  return choice;
}

// A maker of the BMP file of `picture`.
MakeFile BmpOf(const Picture& picture, Progress& progress) {
  return [&picture, &progress](AtomicFileWriter& writer) {
    WriteBmp(writer, picture.width(), picture.height(),
             progress.rows(picture.height(), PictureRows(picture)));
  };
}

// The model written to its file while the greedy layout lays it, where the model is asked for and
// the files are made on threads of their own; none otherwise, or where no thread is to be had.
std::unique_ptr<ModelStream> ModelWhileLaid(const BatchOptions& options, Workspace& ws,
                                            const Picture& reduced, OutputFiles* files) {
  if (!files || !options.ldr || !files->alongside() || options.layout != LayoutStrategy::kGreedy) {
    return nullptr;
  }
  const std::size_t cells =
      static_cast<std::size_t>(reduced.width()) * static_cast<std::size_t>(reduced.height());
  AtomicFileWriter& writer = files->writer(options.ldr);
  try {
    ModelStream::ReserveForLayout(ws.LDrawLines, ws, cells);
    return std::make_unique<ModelStream>(
        [&writer](const char* data, std::size_t size) {
          // Each part on its way to the disk at once: the flush at the end waits for the last.
          writer.write(data, size);
          writer.startWriteback();
        },
        ws, cells);
  } catch (const std::system_error&) {
    return nullptr;  // no thread: the model is written when it is whole
  } catch (const std::bad_alloc&) {
    return nullptr;  // no room held for the largest model: the layout holds its own
  }
}

}  // namespace

namespace {

// The run's reduced picture: the project's stored mosaic where the run takes it, else the
// picture loaded (beside the cell start where the run allows it), pressed, adjusted and
// reduced, with the project's edits over it. `source` gets the picture before its reduction
// where it is to be written.
Picture ReducedOfRun(const BatchOptions& options, Workspace& ws,
                     const std::optional<OwnedParts>& owned, Progress& progress,
                     bool reportsProgress, std::unique_ptr<CellStart>& cells,
                     std::optional<Picture>& source) {
  const Project* project = options.project.get();
  const bool stored = project && TakesStoredMosaic(options, *project, ws);
  const bool edited = project && !project->edits.empty();
  if (project && (!stored || options.source)) CheckProjectPicture(*project, options.projectPath);
  if (stored && !options.source) {
    progress.step("taking the mosaic of " + options.projectPath);
    return PictureOf(*project->mosaic, ws);
  }
  // A run that reports its progress takes its steps one after the other, so that each line
  // comes as its step starts.
  if (!reportsProgress && !stored && !edited && LoadsAlongside(options, ws)) {
    return LoadReducedAlongside(ws, options, cells);
  }
  progress.step("loading " + options.picture);
  Picture picture = options.studs
                        ? LoadedPhotoRoad().load(options.picture, *options.studs, options.crop)
                        : LoadPicture(options.picture);
  for (const std::int32_t step : options.brightnessSteps) ShiftPictureBrightness(picture, step);
  AdjustPicture(picture, options.adjustments);
  // The picture becomes the reduced one in place; the source is kept aside only to be written.
  if (options.source) source = picture;
  if (stored) return PictureOf(*project->mosaic, ws);
  progress.step("reducing the colours");
  Picture result = ReducePictureByChoice(ws, std::move(picture),
                                         ReductionOfRun(ws, options, owned ? &*owned : nullptr));
  if (!edited) return result;
  // The studs edited by hand, over the new reduction.
  Mosaic mosaic = MosaicOf(result, ws);
  ApplyEdits(mosaic, project->edits, ws);
  return PictureOf(mosaic, ws);
}

// The owned parts of `choice` matched to the catalogue; none without a choice. The lots that
// match nothing are named in a warning on `notes`, but for the baseplates of --baseplate: they
// match no type, but they are counted against its lot.
std::optional<OwnedParts> MatchOwned(const BatchOptions& options, const Catalogue& catalogue,
                                     const std::optional<ProjectOwned>& choice,
                                     std::ostream* notes) {
  if (!choice) return std::nullopt;
  OwnedParts owned = MatchOwnedParts(catalogue, choice->lots);
  const std::string warning =
      UnmatchedWarningBeside(catalogue, owned, BaseplatesOfRun(catalogue, options, 0, 0));
  if (notes && !warning.empty()) *notes << "tilemond-batch: warning: " << warning << '\n';
  return owned;
}

// Warns on `notes` when the baseplates of --baseplate are not known to be made in the backing
// colour.
void WarnOfBaseplates(const BatchOptions& options, const Catalogue& catalogue,
                      std::ostream* notes) {
  if (options.baseplate == 0 || !notes) return;
  const std::string warning =
      BaseplateNotMadeWarning(catalogue, *BaseplatesOfRun(catalogue, options, 0, 0));
  if (!warning.empty()) *notes << "tilemond-batch: warning: " << warning << '\n';
}

// Loads the modules the run needs, so that a missing one fails the run before any work is done.
void LoadModules(const BatchOptions& options) {
  if (options.instructions || options.preview) LoadedDocumentRoad();
  if (options.needsLayout() && options.layout == LayoutStrategy::kFewest) LoadedExactRoad();
}

// Makes the files that need no layout, so that they are written while it runs: the reduced
// picture, the project of the run and the source picture.
void MakeOutputsBeforeLayout(const BatchOptions& options, const Workspace& ws,
                             const Picture& reduced, const std::optional<Picture>& source,
                             const std::optional<ProjectOwned>& ownedChoice, Progress& progress,
                             OutputFiles& files) {
  files.make(options.reduced, BmpOf(reduced, progress));
  if (options.saveProject) {
    const std::string text = ProjectText(ProjectOfRun(options, ws, reduced, ownedChoice),
                                         ProjectFolder(*options.saveProject));
    files.make(options.saveProject, [text](AtomicFileWriter& writer) { writer.write(text); });
  }
  if (source) files.make(options.source, BmpOf(*source, progress));
}

// Lays the bricks of `reduced` into the workspace and `drawing`, the grid and the round parts'
// backing set. Returns the model's stream where it is written to its file while laid (it must
// end before the model's writer goes), else none.
std::unique_ptr<ModelStream> LayBricks(const BatchOptions& options, Workspace& ws,
                                       const Picture& reduced, CellStart* cells, OutputFiles* files,
                                       Progress& progress, ResultDrawing& drawing) {
  progress.step("laying the bricks");
  const CoverSolver exact = options.layout == LayoutStrategy::kFewest
                                ? CoverSolver{LoadedExactRoad().solve}
                                : CoverSolver{};
  std::unique_ptr<ModelStream> stream = ModelWhileLaid(options, ws, reduced, files);
  const TypeLaidCallback afterType = [&stream, &ws](std::int32_t) {
    if (stream) stream->laid(ws.LDrawLines);
  };
  FewestLimits limits;
  limits.watch = progress.search();
  RunLayout(ws, reduced, options.studSize, options.ticks, drawing, afterType, options.layout, exact,
            cells, limits);
  drawing.setGrid(options.grid);
  if (IsRoundCatalogue(ws)) drawing.setRoundBacking(RoundBackingOf(ws, BackingIndex(ws, options)));
  return stream;
}

}  // namespace

void RunBatch(const BatchOptions& options, const Catalogue& catalogue, std::ostream& out,
              std::ostream* progressOut, std::ostream* notes) {
  Progress progress(progressOut);
  auto ws = std::make_unique<Workspace>();
  static_cast<Catalogue&>(*ws) = catalogue;
  // The inventory is read first: a refused one fails the run before any work is done.
  const std::optional<ProjectOwned> ownedChoice = OwnedChoice(options);
  const std::optional<OwnedParts> owned = MatchOwned(options, catalogue, ownedChoice, notes);
  WarnOfBaseplates(options, catalogue, notes);
  LoadModules(options);
  for (int c = 0; c < ws->ColourCount; ++c) ws->Palette[c].Enabled = options.colours[c] ? 1 : 0;
  std::optional<Picture> source;
  std::unique_ptr<CellStart> cells;
  const Picture reduced =
      ReducedOfRun(options, *ws, owned, progress, progressOut != nullptr, cells, source);

  ResultDrawing drawing;
  // The pictures made before the layout are written while it runs.
  std::optional<OutputFiles> files;
  if (options.anyOutput()) {
    files.emplace(options, progress, progressOut == nullptr);
    MakeOutputsBeforeLayout(options, *ws, reduced, source, ownedChoice, progress, *files);
  }
  // After the files, so that it ends before the model's writer goes.
  std::unique_ptr<ModelStream> stream;
  if (options.needsLayout()) {
    stream =
        LayBricks(options, *ws, reduced, cells.get(), files ? &*files : nullptr, progress, drawing);
  }

  if (files) {
    MakeOutputs(options, *ws, drawing, owned ? &*owned : nullptr, progress, *files, stream.get());
    files->commit();
  } else {
    PrintCounts(*ws, out);
  }
  if (owned && options.needsLayout() && notes) {
    *notes << "tilemond-batch: "
           << OwnedSummaryText(SummariseOwned(*ws, CountTextsFromBrickCounts(*ws), *owned)) << '\n';
  }
  progress.step("done");
}

}  // namespace tilemond
