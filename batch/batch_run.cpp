#include "batch/batch_run.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "batch/progress.h"
#include "batch/roads.h"
#include "core/brightness.h"
#include "core/colour_choice.h"
#include "core/exports.h"
#include "core/files.h"
#include "core/workspace.h"
#include "imaging/photo.h"
#include "imaging/picture_files.h"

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

// An output the options ask for and how its content is made into a writer.
struct Output {
  const std::optional<std::string>& target;
  std::function<void(AtomicFileWriter& writer)> make;
};

void WriteOutputs(const BatchOptions& options, const Workspace& ws,
                  const std::optional<Picture>& source, const Picture& reduced,
                  const ResultDrawing& drawing, Progress& progress) {
  const CountTexts counts = CountTextsFromBrickCounts(ws);
  const std::int64_t width = drawing.pixelWidth();
  const RowSource resultRows = [&drawing, width](std::int64_t y, Colour* row) {
    drawing.renderRow(y, 0, width, row);
  };
  // The lists are written in blocks as they are, never joined into one text (the model of a
  // 999 x 999 picture is 5.5 MB).
  auto text = [](std::vector<std::string> items) {
    return [items = std::move(items)](AtomicFileWriter& writer) { WriteTextItems(writer, items); };
  };
  auto bmp = [&progress](const Picture& picture) {
    return [&picture, &progress](AtomicFileWriter& writer) {
      WriteBmp(writer, picture.width(), picture.height(),
               progress.rows(picture.height(), PictureRows(picture)));
    };
  };
  // An array, made in place: a list made from braces would copy each output's content.
  const Output outputs[] = {
      {options.csv, text(PartsListLines(ws, counts))},
      {options.xml, text(WantedListLines(ws, counts, options.wantedQuantity))},
      {options.ldr,
       [&ws](AtomicFileWriter& writer) { WriteTextItems(writer, ws.LDrawLines); }},
      {options.reduced, bmp(reduced)},
      {options.result,
       [&](AtomicFileWriter& writer) {
         const std::int64_t height = drawing.pixelHeight();
         if (options.format == ResultFormat::kBmp) {
           WriteBmp(writer, width, height, progress.rows(height, resultRows));
         } else {
           WriteJpeg(writer, width, height, options.quality, progress.rows(height, resultRows));
         }
       }},
      {options.source, [&](AtomicFileWriter& writer) { bmp(*source)(writer); }},
      {options.instructions,
       [&](AtomicFileWriter& writer) {
         LoadedDocumentRoad().instructions(
             writer, ws, drawing, options.sectionSide, options.paper,
             [&progress](std::int64_t pages) { return progress.steps(pages); });
       }},
      {options.preview,
       [&](AtomicFileWriter& writer) {
         LoadedDocumentRoad().preview(writer, drawing, options.previewStud,
                                      [&progress](std::int64_t height, RowSource rows) {
                                        return progress.rows(height, std::move(rows));
                                      });
       }},
  };

  // Every target is checked and its temporary file made before the first picture is rendered,
  // so a folder that does not exist costs no work. All are finished before any is committed.
  std::vector<std::unique_ptr<AtomicFileWriter>> writers;
  std::vector<const Output*> asked;
  for (const Output& output : outputs) {
    if (!output.target) continue;
    writers.push_back(std::make_unique<AtomicFileWriter>(*output.target));
    asked.push_back(&output);
  }
  for (std::size_t i = 0; i < writers.size(); ++i) {
    progress.startFile(*asked[i]->target);
    asked[i]->make(*writers[i]);
    writers[i]->finish();
  }
  for (const auto& writer : writers) writer->commit();
}

}  // namespace

void RunBatch(const BatchOptions& options, const Catalogue& catalogue, std::ostream& out,
              std::ostream* progressOut) {
  Progress progress(progressOut);
  auto ws = std::make_unique<Workspace>();
  static_cast<Catalogue&>(*ws) = catalogue;

  // A module that is missing fails the run before any work is done.
  if (options.instructions || options.preview) LoadedDocumentRoad();
  if (options.needsLayout() && options.layout == LayoutStrategy::kFewest) LoadedExactRoad();
  progress.step("loading " + options.picture);
  Picture picture =
      options.studs ? LoadedPhotoRoad().load(options.picture, *options.studs)
                    : LoadPicture(options.picture);
  for (const std::int32_t step : options.brightnessSteps) ShiftPictureBrightness(picture, step);

  for (int c = 0; c < ws->ColourCount; ++c) ws->Palette[c].Enabled = options.colours[c] ? 1 : 0;
  // The picture becomes the reduced one in place; the source is kept aside only to be written.
  std::optional<Picture> source;
  if (options.source) source = picture;
  progress.step("reducing the colours");
  const Picture reduced = ReducePictureAs(*ws, std::move(picture), options.colourChoice);

  ResultDrawing drawing;
  if (options.needsLayout()) {
    progress.step("laying the bricks");
    const CoverSolver exact = options.layout == LayoutStrategy::kFewest
                                  ? CoverSolver{LoadedExactRoad().solve}
                                  : CoverSolver{};
    RunLayout(*ws, reduced, options.studSize, options.ticks, drawing, {}, options.layout, exact);
    drawing.setGrid(options.grid);
  }

  if (options.anyOutput()) {
    WriteOutputs(options, *ws, source, reduced, drawing, progress);
  } else {
    PrintCounts(*ws, out);
  }
  progress.step("done");
}

}  // namespace tilemond
