/*
 * Builds the whole help text of the batch tool as one string and returns it without printing
 * anything. The fixed prose comes first, with the picture side, stud size, grid step and JPEG
 * quality limits spliced in from the shared constants. Two lists follow, made from the catalogue
 * passed in, so the colours and types shown are those of that catalogue. The catalogue file format
 * and the exit statuses close the text. The small helpers at the top turn limits into text and
 * decide what stands between two list items; they keep no state.
 */
#include <string>

#include "batch/options.h"
#include "core/base/size_limits.h"

namespace tilemond {

namespace {

// Gives the splices below a std::string to join with the literals around them. Adding a bare int
// to a literal would move the pointer instead of appending digits. A value handed in passes
// through int, so a limit wider than that would not print correctly.
std::string Number(int value) { return std::to_string(value); }

// "low..high; default initial"
std::string RangeAndDefault(const Limit& limit) {
  // A limit with low 2, high 30 and initial 10 would give "2..30; default 10". The first operand
  // is already a std::string, so each + after it appends. No line end is included: the caller
  // supplies it. The grid step is written out by hand instead, since its default is no grid rather
  // than a number.
  return Number(limit.low) + ".." + Number(limit.high) + "; default " + Number(limit.initial);
}

// What goes before item `i` of a list of `perLine` items a line: a comma between any two, also at
// the end of a line, so that a reader joining the lines (as the manual page does) keeps them
// apart.
std::string Separator(int i, int perLine) {
  // The heading before a list ends without a line break, so the first item brings its own, plus
  // the two-space indent that every later line of the list repeats.
  if (i == 0) return "\n  ";
  // With 5 items a line, item 4 gets ", " and stays on the first line, while item 5 (5 % 5 is 0)
  // gets ",\n  " and opens the second. Nothing is put after the last item, so the list leaves its
  // line open. `perLine` must not be zero, as it is the divisor here.
  return i % perLine == 0 ? ",\n  " : ", ";
}

}  // namespace

// Reads only the counts and names of `catalogue` and leaves it unchanged. Whether a colour is
// enabled plays no part: each colour up to the count is listed. The result depends on nothing but
// the catalogue and the compiled-in limits, so equal catalogues give equal text.
std::string UsageText(const Catalogue& catalogue) {
  // Adjacent literals are joined by the compiler, so a + stands only where a computed value
  // interrupts them; the spaces around that value belong to the literals on either side. Only the
  // spliced numbers follow their constants. Ranges written in the prose, such as 4..64 for
  // --section or -100..100 for --contrast, must be changed by hand along with the code that
  // enforces them. Descriptions start at column 22, counted from zero, unless the option itself is
  // too long. The literal ends at "Colours:" with its line open for the list.
  std::string text =
      std::string(
          "Usage: tilemond-batch PICTURE [OPTION...]\n"
          "       tilemond-batch --project FILE [OPTION...]\n"
          "\n"
          "Turns PICTURE (a .jpg, .jpeg or .bmp file of at most ") +
      Number(kMaxPictureSide) + " x " + Number(kMaxPictureSide) +
      " pixels; with --studs a\n"
      "photo of any common format and size) into a mosaic of\n"
      "bricks, exactly as the windows do: the brightness presses, the colour reduction, the\n"
      "layout, then every output asked for. With no output option it prints the brick counts,\n"
      "one line per colour and type, then the total.\n"
      "\n"
      "Project:\n"
      "  --project FILE      run the road of the project FILE (.tilemond, as the windows save\n"
      "                      it): its picture, presses, catalogue, choices and stud edits;\n"
      "                      no PICTURE and no --catalogue then. The options given override\n"
      "                      the project's choices (a list replaces the project's). A\n"
      "                      project whose picture is missing or changed still exports\n"
      "                      from its stored mosaic; only reducing again needs the picture\n"
      "  --save-project FILE write the project of this run (picture and every option), so\n"
      "                      that --project FILE makes the same files again\n"
      "Picture:\n"
      "  --studs W[xH]       take PICTURE as a photo: any format libvips reads safely (JPEG,\n"
      "                      PNG, WebP, TIFF, GIF, HEIF, AVIF, BMP) of up to 16383 x 16383\n"
      "                      pixels (fewer for formats that are decoded whole, such as GIF\n"
      "                      and WebP: the refusal names the limit), stood upright, scaled\n"
      "                      to W studs across (the height follows the photo) or to W x H\n"
      "                      studs (the largest centred part of that shape), each 1..999;\n"
      "                      each stud is the average of the pixels it covers, in linear\n"
      "                      light\n"
      "  --crop X,Y,W,H      with --studs: make the studs from the rectangle of W x H pixels\n"
      "                      whose top left is X,Y in the upright photo (the largest centred\n"
      "                      part of it of the mosaic's shape); it must lie inside the photo\n"
      "  --brighten          one press of \"Heller\" (+10 per channel); may repeat\n"
      "  --darken            one press of \"Dunkler\" (-10 per channel); may repeat\n"
      "                      (the presses apply in command-line order)\n"
      "  --brightness N      add 255 N / 100 to every channel, -100..100; default 0\n"
      "  --contrast N        stretch every channel from the middle by (100 + N) / (100 - N),\n"
      "                      -100..100 (-100 all grey, 100 only black and white); default 0\n"
      "  --saturation N      move every channel from the stud's grey by (100 + N) / 100,\n"
      "                      -100..100 (-100 grey); default 0\n"
      "                      (after the presses, in this order, before the reduction)\n"
      "Colours and bricks:\n"
      "  --catalogue NAME|FILE  the brick types and colours: a built-in catalogue, classic\n"
      "                      (the default), bricks, plates or tiles (the last three in\n"
      "                      today's colours), or a catalogue file; the options below and\n"
      "                      the lists at the end take its indices and names\n"
      "  --print-catalogue   print the chosen catalogue in the catalogue file format and\n"
      "                      exit; no PICTURE is needed\n"
      "  --colours LIST      the colours the reduction may use: indices or names (any letter\n"
      "                      case), comma-separated; default all\n"
      "  --match rgb|perceptual\n"
      "                      how a pixel finds its colour: the nearest by RGB distance, or by\n"
      "                      CIEDE2000, the difference the eye sees; default rgb\n"
      "  --dither none|floyd-steinberg\n"
      "                      spread each pixel's colour error over its neighbours (in linear\n"
      "                      light), so that gradients and mixed tones keep their colour;\n"
      "                      default none\n"
      "  --types LIST        the brick types that may be laid: indices, comma-separated;\n"
      "                      default all\n"
      "  --deny LIST         colour:type pairs that may not be laid, comma-separated,\n"
      "                      e.g. 3:1,5:7; default none\n"
      "  --layout greedy|fewest\n"
      "                      greedy: largest type first in scan order, as the windows lay by\n"
      "                      default; fewest: the same rules, as few bricks as a search finds\n"
      "                      (\"Fewest bricks\"); default greedy\n"
      "  --stud-size N       pixels per stud of the result drawing, " +
      RangeAndDefault(kStudSize) +
      "\n"
      "  --grid X,Y          draw the dotted grid every X studs across and every Y studs down,\n"
      "                      each " +
      Number(kGridStep.low) + ".." + Number(kGridStep.high) +
      "; default no grid\n"
      "Outputs (all are made in full before any is put in place):\n"
      "  --csv FILE          the parts list (\"Export CSV...\")\n"
      "  --xml FILE          the BrickLink wanted list (\"Export XML...\")\n"
      "  --xml-quantity      give each lot of the wanted list its quantity (MINQTY)\n"
      "  --owned FILE        the parts you own, a BrickLink XML inventory or a CSV of\n"
      "                      part,colour,quantity (BrickLink colour ids) under a header line:\n"
      "                      --xml then lists only what is missing, each lot with its MINQTY,\n"
      "                      and a summary of what you own goes to the standard error\n"
      "  --backing COLOUR    the colour beneath the mosaic (index or name; default Black): round\n"
      "                      parts are matched as they are seen on it, pi/4 of the part and the\n"
      "                      rest of it mixed in linear light, and the baseplates are of it\n"
      "  --baseplate 16|32|48\n"
      "                      add the plates that carry the mosaic, ceil(W/N) x ceil(H/N) in the\n"
      "                      backing colour, to the parts list and the wanted list: 16 the Plate\n"
      "                      16x16 (91405) of the LEGO Art sets, 32 and 48 the Baseplates 3811\n"
      "                      and 4186\n"
      "  --limit-colours none|owned\n"
      "                      owned: no colour covers more studs than the owned parts of that\n"
      "                      colour can (quantity x area over the types allowed in it), the\n"
      "                      reduction of least total difference within those limits; default\n"
      "                      none\n"
      "  --ldr FILE          the LDraw model (\"Export LDR...\")\n"
      "  --reduced FILE      the reduced picture as BMP (\"Save Picture...\")\n"
      "  --result FILE       the result drawing, grid included when asked (\"Save...\")\n"
      "  --format bmp|jpg    the format of --result; default jpg\n"
      "  --quality Q         the JPEG quality of --result, " +
      RangeAndDefault(kJpegQuality) +
      "\n"
      "  --source FILE       the picture after the brightness presses and the adjustments,\n"
      "                      as BMP\n"
      "  --instructions FILE building instructions as PDF: a cover with the preview, the\n"
      "                      legend and the parts, then one page per section\n"
      "  --section N         the side of a section in studs, 4..64; default 16\n"
      "  --paper a4|letter   the paper size of --instructions; default a4\n"
      "  --preview FILE      the mosaic as built, round studs lit from the top left, as PNG\n"
      "  --preview-stud PX   pixels per stud of --preview, 4..64; default 16\n"
      "  --progress          report each step on the standard error, and how far each\n"
      "                      picture is written in tenths of its rows (the instructions\n"
      "                      in tenths of their pages); with --layout fewest, every half\n"
      "                      second the share of its search's budget done and the bricks\n"
      "                      so far\n"
      "  -h, --help          print this help\n"
      "  --version           print the version\n"
      "An option's value may also follow an equals sign: --csv=parts.csv. Everything after\n"
      "-- is taken as the PICTURE, even when it starts with a dash.\n"
      "\n"
      "Colours:";
  // The number printed is the position in Palette, the same index that --colours and the first
  // half of a --deny pair take, so the list must run in array order from 0 without skipping
  // entries. With a count of zero the heading stands alone.
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    text += Separator(c, 5) + std::to_string(c) + " " + catalogue.Palette[c].Name;
  }
  // The leading line break closes the last line of colours, which the loop above left open.
  text += "\nTypes:";
  // Works like the colour list, but with four items a line. The index is the position in
  // BrickTypes, as taken by --types and by the second half of a --deny pair: 3:1 means colour 3
  // with type 1 as numbered in these two lists.
  for (int t = 0; t < catalogue.BrickTypeCount; ++t) {
    text += Separator(t, 4) + std::to_string(t) + " " + catalogue.BrickTypes[t].Name;
  }
  // The first line break ends the last line of types and the second leaves a blank line before the
  // format. This block is fixed prose: a change to the fields a catalogue file accepts, or to the
  // exit statuses, has to be repeated here. The text ends with a line break, so it can be printed
  // as it is.
  text +=
      "\n"
      "\n"
      "Catalogue file: UTF-8 text, one entry a line, fields separated by ';'; blank lines and\n"
      "lines starting with # are ignored; types by non-decreasing area (they are laid from\n"
      "the last one):\n"
      "  colour;NAME;#RRGGBB;BRICKLINK-COLOUR-ID;LDRAW-COLOUR-CODE\n"
      "  type;NAME;ROWS;COLUMNS;PART-NUMBER[;round]\n"
      "\n"
      "Exit status: 0 done; 1 the picture, the catalogue or the inventory could not be loaded\n"
      "or an output could not be written (a file that cannot be replaced keeps its earlier\n"
      "content); 2 a usage error.\n";
  return text;
}

}  // namespace tilemond
