/*
 * Turns the command line into one BatchOptions, refusing bad input with a UsageError that names
 * the option at fault. The arguments are walked twice: two early scans fetch the catalogue and
 * project names, because colour and type values can be checked only against a loaded catalogue.
 * The parse proper then starts from default options or a project's, lets a handler found by option
 * name apply each value, and collects the remaining arguments as pictures. Rules that span several
 * options, such as outputs that must not overwrite an input or each other, are checked last, so
 * the order of options does not matter to them.
 */
#include "batch/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "core/colour/brightness.h"

namespace tilemond {

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Works byte by byte, so the length is kept and a position found in the result is valid in the
// original text; applyStuds relies on this. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// `value` (in any letter case) as one of an option's two named choices; anything else is a
// usage error that names both.
template <typename T>
T EitherOf(const std::string& option, const std::string& value, const char* first, T firstChoice,
           const char* second, T secondChoice) {
  // Only the value is lowered, so `first` and `second` must be given in lower case or they could
  // not match.
  const std::string chosen = Lower(value);
  if (chosen == first) return firstChoice;
  if (chosen == second) return secondChoice;
  throw UsageError(option + ": " + Quoted(value) + " is neither " + first + " nor " + second);
}

// Strips spaces and tabs at both ends. Text of nothing else gives an empty string, which ListItems
// reports as an empty item.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty text is not a number. This is what refuses an empty part such as the height in "48x".
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Plain decimal digits only: no plus sign, no spaces, nothing after the number. A negative
// number is a number, out of range.
int ParseNumber(const std::string& option, const std::string& text, int low, int high) {
  // A lone "-" is too short to count as negative, so it falls to the digit check and is reported
  // as not a number.
  const bool negative = text.size() > 1 && text[0] == '-';
  if (!AllDigits(negative ? std::string_view(text).substr(1) : std::string_view(text))) {
    throw UsageError(option + ": " + Quoted(text) + " is not a number");
  }
  int value = 0;
  // The digit check has already passed, so the parse cannot stop early and `stop` needs no test.
  // Too many digits leave `value` at 0, which could lie within the range, so the overflow error
  // has to be tested by itself.
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The sign is tested as well as the value: with a range from 0, "-0" parses to 0 but is still
  // refused. With a range of -100..100, "-5" would pass and "-101" would not.
  if ((negative && low >= 0) || error == std::errc::result_out_of_range || value < low ||
      value > high) {
    throw UsageError(option + ": " + Quoted(text) + " is out of range " + std::to_string(low) +
                     ".." + std::to_string(high));
  }
  return value;
}

int ParseNumber(const std::string& option, const std::string& text, const Limit& limit) {
  return ParseNumber(option, text, limit.low, limit.high);
}

// Splits a comma-separated list; every item must hold something.
std::vector<std::string> ListItems(const std::string& option, const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    // For the last item `comma` is npos, and substr cuts the huge count down to the end of the
    // list. "1, 2" gives "1" and "2"; "1," starts a second item at the end of the text, finds it
    // empty and is refused.
    const std::size_t comma = list.find(',', start);
    const std::string item = Trimmed(list.substr(start, comma - start));
    if (item.empty()) throw UsageError(option + ": empty item in the list " + Quoted(list));
    items.push_back(item);
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// Takes an index or a name in any letter case and returns the index. A first digit settles it as
// an index, so "3x" is reported as not a number and is never looked up as a name. When names
// differ only in case, the lowest index wins.
int ParseColour(const std::string& option, const std::string& item, const Catalogue& catalogue) {
  if (!item.empty() && std::isdigit(static_cast<unsigned char>(item[0]))) {
    return ParseNumber(option, item, 0, catalogue.ColourCount - 1);
  }
  for (int c = 0; c < catalogue.ColourCount; ++c) {
    if (Lower(catalogue.Palette[c].Name) == Lower(item)) return c;
  }
  throw UsageError(option + ": " + Quoted(item) + " is no colour index 0.." +
                   std::to_string(catalogue.ColourCount - 1) + " and no colour name");
}

int ParseType(const std::string& option, const std::string& item, const Catalogue& catalogue) {
  return ParseNumber(option, item, 0, catalogue.BrickTypeCount - 1);
}

// The comparable form of an output path, so that two spellings of one file are found out.
std::string NormalPath(const std::string& path) {
  // Made absolute and tidied as text alone, so it works for outputs that do not exist yet:
  // "out/../a.csv" and "a.csv" become equal. Links are not followed here. If the absolute path
  // cannot be had, the path as given is compared.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// Two spellings of one path, or two names (links) of one existing file.
bool SameFile(const std::string& a, const std::string& b) {
  // The text comparison comes first because equivalent() needs existing files. The form with an
  // error code keeps a file that is not there from throwing; the answer is then that the two
  // differ.
  std::error_code ec;
  return NormalPath(a) == NormalPath(b) || (std::filesystem::equivalent(a, b, ec) && !ec);
}

// A value may start with a dash only when it is a negative number, so that "--quality -5" is
// reported as out of range rather than as a missing value.
bool LooksLikeOption(const std::string& arg) {
  // A lone "-" is not an option and may be a value. "--" is one, so it cannot be taken as the
  // value of the option before it.
  return arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

// Holds the state of a single parse. What it has seen and collected is not reset, so each command
// line needs a new Parser. The catalogue is held by reference and must outlive it.
class Parser {
 public:
  Parser(const Catalogue& catalogue, const BatchOptions* start)
      : catalogue_(catalogue), fromProject_(start != nullptr) {
    // The options given are laid over a copy, so the caller's `start` stays as it was.
    if (start) options_ = *start;
  }

  BatchOptions parse(const std::vector<std::string>& args);

 private:
  using Handler = std::function<void(const std::string& option, const std::string& value)>;

  void takeOnce(const std::string& option);
  void setOutput(std::optional<std::string>& slot, const std::string& option,
                 const std::string& value);
  void checkOutputsDiffer() const;
  void applyColours(const std::string& option, const std::string& value);
  void applyTypes(const std::string& option, const std::string& value);
  void applyDeny(const std::string& option, const std::string& value);
  void applyGrid(const std::string& option, const std::string& value);
  void applyStuds(const std::string& option, const std::string& value);
  void applyCrop(const std::string& option, const std::string& value);
  // The options that take a value, each with what it does with it.
  std::map<std::string, Handler> valuedOptions();
  // Whether --help or --version was given (looked for before anything else is checked).
  bool helpOrVersion(const std::vector<std::string>& args);
  // Every option applied in order; returns the other arguments, the pictures.
  std::vector<std::string> readOptions(const std::vector<std::string>& args);
  // The checks across options, once all are read, and the picture.
  void finish(const std::vector<std::string>& pictures);

  const Catalogue& catalogue_;
  BatchOptions options_;
  // Options that take a value, as they were given. Besides finding repeats, it lets finish tell
  // whether --catalogue was on the command line.
  std::vector<std::string> seen_;
  // Filled by setOutput in the order given, so that a clash can be reported by option name.
  std::vector<std::pair<std::string, std::string>> outputs_;  // option, path
  // Set by its switch and turned into wantedQuantity only in finish; without the switch the
  // starting value stands.
  bool xmlQuantity_ = false;
  // Set while the options are a project's: the first press given replaces its presses.
  bool fromProject_;
  // Separates the first press from later ones, so that a project's presses are cleared once and
  // the new ones then add up.
  bool pressesGiven_ = false;
};

// Called for options with a value only. Presses and switches skip it: repeated presses each count,
// and a repeated switch changes nothing.
void Parser::takeOnce(const std::string& option) {
  if (std::find(seen_.begin(), seen_.end(), option) != seen_.end()) {
    throw UsageError(option + " is given more than once");
  }
  seen_.push_back(option);
}

// Every output option has to go through here: a path put straight into its slot would be missing
// from outputs_ and escape the clash checks.
void Parser::setOutput(std::optional<std::string>& slot, const std::string& option,
                       const std::string& value) {
  if (value.empty()) throw UsageError(option + ": the file name is empty");
  slot = value;
  outputs_.emplace_back(option, value);
}

// Compares each output with the inputs, then with the outputs after it, so each pair is tested
// once. It needs the picture, project and inventory paths in place, which is why finish calls it
// at the end.
void Parser::checkOutputsDiffer() const {
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    // The picture is read before the outputs are written, but replacing it would lose it.
    if (!options_.projectPath.empty() && outputs_[i].first != "--save-project" &&
        SameFile(outputs_[i].second, options_.projectPath)) {
      throw UsageError(outputs_[i].first + " names the project " + Quoted(options_.projectPath) +
                       " itself");
    }
    if (!options_.picture.empty() && SameFile(outputs_[i].second, options_.picture)) {
      throw UsageError(outputs_[i].first + " names the PICTURE " + Quoted(options_.picture) +
                       " itself");
    }
    if (options_.owned && SameFile(outputs_[i].second, *options_.owned)) {
      throw UsageError(outputs_[i].first + " names the --owned inventory " +
                       Quoted(*options_.owned) + " itself");
    }
    for (std::size_t j = i + 1; j < outputs_.size(); ++j) {
      if (SameFile(outputs_[i].second, outputs_[j].second)) {
        throw UsageError(outputs_[i].first + " and " + outputs_[j].first + " name the same file " +
                         Quoted(outputs_[j].second));
      }
    }
  }
}

void Parser::applyColours(const std::string& option, const std::string& value) {
  // The list replaces the starting choice rather than adding to it: "0,2" leaves just colours 0
  // and 2 enabled, whatever a project had. An index named twice does no harm.
  options_.colours.fill(false);
  for (const std::string& item : ListItems(option, value)) {
    options_.colours[ParseColour(option, item, catalogue_)] = true;
  }
}

void Parser::applyTypes(const std::string& option, const std::string& value) {
  // As with the colours, the types not listed are turned off, including those a project had on.
  options_.ticks.row.fill(false);
  for (const std::string& item : ListItems(option, value)) {
    options_.ticks.row[ParseType(option, item, catalogue_)] = true;
  }
}

void Parser::applyDeny(const std::string& option, const std::string& value) {
  // Starts again with every pair allowed, so a project's denied pairs are dropped. "3:1" then
  // denies type 1 in colour 3 and leaves the rest of that row allowed.
  options_.ticks.cell = IndexTable<bool>(true);
  for (const std::string& item : ListItems(option, value)) {
    const std::size_t colon = item.find(':');
    // Exactly one colon is accepted, so "3" and "3:1:2" are both refused before either half is
    // read.
    if (colon == std::string::npos || item.find(':', colon + 1) != std::string::npos) {
      throw UsageError(option + ": " + Quoted(item) + " is no colour:type pair");
    }
    const int c = ParseColour(option, Trimmed(item.substr(0, colon)), catalogue_);
    const int t = ParseType(option, Trimmed(item.substr(colon + 1)), catalogue_);
    options_.ticks.cell[c][t] = false;
  }
}

void Parser::applyGrid(const std::string& option, const std::string& value) {
  const std::vector<std::string> steps = ListItems(option, value);
  if (steps.size() != 2) throw UsageError(option + ": " + Quoted(value) + " is not X,Y");
  options_.grid = {true, ParseNumber(option, steps[0], kGridStep),
                   ParseNumber(option, steps[1], kGridStep)};
}

void Parser::applyStuds(const std::string& option, const std::string& value) {
  // The x may be in either case. "48x32" gives both sides; "48" has no x, so substr takes the
  // whole text and the height keeps its default. A second x stays in the height's text and is
  // refused there as not a number.
  const std::size_t x = Lower(value).find('x');
  StudCount studs;
  studs.width = ParseNumber(option, value.substr(0, x), 1, kMaxStuds);
  if (x != std::string::npos) studs.height = ParseNumber(option, value.substr(x + 1), 1, kMaxStuds);
  options_.studs = studs;
}

void Parser::applyCrop(const std::string& option, const std::string& value) {
  const std::vector<std::string> items = ListItems(option, value);
  if (items.size() != 4) throw UsageError(option + ": " + Quoted(value) + " is not X,Y,W,H");
  // The corner counts from 0, so its limit is one below the greatest side, while width and height
  // must be at least 1. Each number is checked by itself, as the picture has not been loaded yet.
  options_.crop = PhotoCrop{ParseNumber(option, items[0], 0, kMaxPhotoSide - 1),
                            ParseNumber(option, items[1], 0, kMaxPhotoSide - 1),
                            ParseNumber(option, items[2], 1, kMaxPhotoSide),
                            ParseNumber(option, items[3], 1, kMaxPhotoSide)};
}

BatchOptions Parser::parse(const std::vector<std::string>& args) {
  // A request for help or the version ends the parse here, so it is answered even when other
  // arguments are wrong or no picture is given. The options returned are then otherwise unchecked.
  if (helpOrVersion(args)) return options_;
  finish(readOptions(args));
  return options_;
}

// The handlers capture `this`, so the map must not outlive the parser. Each gets the option's name
// along with its value, for use in the error text.
std::map<std::string, Parser::Handler> Parser::valuedOptions() {
  return {
      {"--catalogue", [this](auto&, auto& v) { options_.catalogue = v; }},
      {"--colours", [this](auto& o, auto& v) { applyColours(o, v); }},
      {"--backing",
       [this](auto& o, auto& v) { options_.backing = ParseColour(o, Trimmed(v), catalogue_); }},
      {"--baseplate",
       [this](auto& o, auto& v) {
         // The range check catches values such as 8 and 64; the test after it catches those in
         // between, such as 20. A baseplate of 0 means none and cannot be given here.
         const int side = ParseNumber(o, v, 16, 48);
         if (side != 16 && side != 32 && side != 48) {
           throw UsageError(o + ": " + Quoted(v) + " is none of 16, 32 and 48");
         }
         options_.baseplate = side;
       }},
      {"--limit-colours",
       [this](auto& o, auto& v) {
         options_.limitColoursOwned = EitherOf(o, v, "none", false, "owned", true);
       }},
      {"--owned",
       [this](auto& o, auto& v) {
         if (v.empty()) throw UsageError(o + ": the file name is empty");
         options_.owned = v;
       }},
      {"--match",
       [this](auto& o, auto& v) {
         options_.colourChoice.matching =
             EitherOf(o, v, "rgb", Matching::kRgb, "perceptual", Matching::kPerceptual);
       }},
      {"--dither",
       [this](auto& o, auto& v) {
         options_.colourChoice.dithering = EitherOf(o, v, "none", Dithering::kNone,
                                                    "floyd-steinberg", Dithering::kFloydSteinberg);
       }},
      {"--types", [this](auto& o, auto& v) { applyTypes(o, v); }},
      {"--deny", [this](auto& o, auto& v) { applyDeny(o, v); }},
      {"--stud-size",
       [this](auto& o, auto& v) { options_.studSize = ParseNumber(o, v, kStudSize); }},
      {"--layout",
       [this](auto& o, auto& v) {
         options_.layout =
             EitherOf(o, v, "greedy", LayoutStrategy::kGreedy, "fewest", LayoutStrategy::kFewest);
       }},
      {"--grid", [this](auto& o, auto& v) { applyGrid(o, v); }},
      {"--format",
       [this](auto& o, auto& v) {
         options_.format = EitherOf(o, v, "bmp", ResultFormat::kBmp, "jpg", ResultFormat::kJpg);
       }},
      {"--studs", [this](auto& o, auto& v) { applyStuds(o, v); }},
      {"--crop", [this](auto& o, auto& v) { applyCrop(o, v); }},
      {"--brightness",
       [this](auto& o, auto& v) {
         options_.adjustments.brightness = ParseNumber(o, v, kMinAdjustment, kMaxAdjustment);
       }},
      {"--contrast",
       [this](auto& o, auto& v) {
         options_.adjustments.contrast = ParseNumber(o, v, kMinAdjustment, kMaxAdjustment);
       }},
      {"--saturation",
       [this](auto& o, auto& v) {
         options_.adjustments.saturation = ParseNumber(o, v, kMinAdjustment, kMaxAdjustment);
       }},
      {"--quality",
       [this](auto& o, auto& v) { options_.quality = ParseNumber(o, v, kJpegQuality); }},
      {"--csv", [this](auto& o, auto& v) { setOutput(options_.csv, o, v); }},
      {"--xml", [this](auto& o, auto& v) { setOutput(options_.xml, o, v); }},
      {"--ldr", [this](auto& o, auto& v) { setOutput(options_.ldr, o, v); }},
      {"--reduced", [this](auto& o, auto& v) { setOutput(options_.reduced, o, v); }},
      {"--result", [this](auto& o, auto& v) { setOutput(options_.result, o, v); }},
      {"--source", [this](auto& o, auto& v) { setOutput(options_.source, o, v); }},
      {"--instructions", [this](auto& o, auto& v) { setOutput(options_.instructions, o, v); }},
      {"--section",
       [this](auto& o, auto& v) {
         options_.sectionSide = ParseNumber(o, v, kMinSectionSide, kMaxSectionSide);
       }},
      {"--paper",
       [this](auto& o, auto& v) {
         options_.paper = EitherOf(o, v, "a4", Paper::kA4, "letter", Paper::kLetter);
       }},
      {"--preview", [this](auto& o, auto& v) { setOutput(options_.preview, o, v); }},
      {"--save-project", [this](auto& o, auto& v) { setOutput(options_.saveProject, o, v); }},
      // Read before the parse (ProjectChoice); here it is only checked.
      {"--project",
       [](auto& o, auto& v) {
         if (v.empty()) throw UsageError(o + ": the file name is empty");
       }},
      {"--preview-stud",
       [this](auto& o, auto& v) {
         options_.previewStud = ParseNumber(o, v, kMinPreviewStud, kMaxPreviewStud);
       }},
  };
}

// Help wins over the version wherever it stands, which is why --version only sets its flag and the
// scan goes on. Arguments after "--" are pictures and are not looked at.
bool Parser::helpOrVersion(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      options_.help = true;
      return true;
    }
    if (arg == "--version") options_.version = true;
  }
  return options_.version;
}

std::vector<std::string> Parser::readOptions(const std::vector<std::string>& args) {
  const std::map<std::string, std::int32_t> presses = {{"--brighten", kBrightenStep},
                                                       {"--darken", kDarkenStep}};
  // Points straight at the members to set, so a new switch needs only an entry here.
  const std::map<std::string, bool*> switches = {{"--print-catalogue", &options_.printCatalogue},
                                                 {"--xml-quantity", &xmlQuantity_},
                                                 {"--progress", &options_.progress}};
  const std::map<std::string, Handler> valued = valuedOptions();
  std::vector<std::string> pictures;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is too short to be an option and counts as a picture. After "--" everything does,
    // so a picture's name may start with a dash.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      pictures.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Split at the first equals sign only, so "--csv=a=b.csv" gives the value "a=b.csv". Without
    // one, substr takes the whole argument as the option.
    const std::size_t equals = arg.find('=');
    const std::string option = arg.substr(0, equals);
    if (const auto press = presses.find(option); press != presses.end()) {
      if (equals != std::string::npos) throw UsageError(option + " takes no value");
      // With two presses in the project, "--darken --darken" first clears them and then leaves two
      // darkening steps, not four steps.
      if (fromProject_ && !pressesGiven_) options_.brightnessSteps.clear();
      pressesGiven_ = true;
      options_.brightnessSteps.push_back(press->second);
      continue;
    }
    if (const auto flag = switches.find(option); flag != switches.end()) {
      if (equals != std::string::npos) throw UsageError(option + " takes no value");
      *flag->second = true;
      continue;
    }
    const auto handler = valued.find(option);
    if (handler == valued.end()) throw UsageError("unknown option " + Quoted(option));
    takeOnce(option);
    std::string value;
    // The form with an equals sign takes its value unseen, so it can carry one that starts with a
    // dash, or an empty one, which is left to the handler to judge.
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      // Moves past the value, so that the loop does not take it for a picture.
      value = args[++i];
    } else {
      throw UsageError(option + " needs a value");
    }
    handler->second(option, value);
  }

  return pictures;
}

void Parser::finish(const std::vector<std::string>& pictures) {
  if (xmlQuantity_) options_.wantedQuantity = WantedQuantity::kMinQty;
  // Checked after all options are read, so --owned may follow --limit-colours. Parts stored in the
  // project serve as well. ReductionOfRun relies on this: it uses the owned parts without a test
  // when the colours are limited.
  if (options_.limitColoursOwned && !options_.owned &&
      !(options_.project && options_.project->owned)) {
    throw UsageError("--limit-colours owned needs the parts you own (--owned FILE)");
  }
  // A project already supplies the picture and the catalogue, so this branch ends before the
  // checks on the number of pictures.
  if (fromProject_) {
    if (!pictures.empty()) {
      throw UsageError("--project names the picture; " + Quoted(pictures[0]) +
                       " cannot be given with it");
    }
    if (std::find(seen_.begin(), seen_.end(), "--catalogue") != seen_.end()) {
      throw UsageError(
          "--catalogue cannot be given with --project: the project's colours, matrix and "
          "edits are of its own catalogue");
    }
    checkOutputsDiffer();
    return;
  }
  // Printing the catalogue is the one run that needs no picture.
  if (pictures.empty() && !options_.printCatalogue) throw UsageError("no PICTURE given");
  if (pictures.size() > 1) {
    throw UsageError("one PICTURE only, but " + Quoted(pictures[1]) + " follows " +
                     Quoted(pictures[0]));
  }
  // Stored before the outputs are checked, since that check compares them with it.
  if (!pictures.empty()) options_.picture = pictures[0];
  if (options_.crop && !options_.studs) throw UsageError("--crop needs --studs (the photo road)");
  checkOutputsDiffer();
}

}  // namespace

// Runs before the parse and reports nothing itself. With the value missing it returns the default
// name, and the parse then refuses the option. It returns the first of two; the parse refuses the
// second as a repeat.
std::string CatalogueChoice(const std::vector<std::string>& args) {
  const std::string option = "--catalogue";
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i].rfind(option + "=", 0) == 0) return args[i].substr(option.size() + 1);
    if (args[i] == option && i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      return args[i + 1];
    }
  }
  return "classic";
}

// The same scan as for the catalogue, but without a default: no value means that the run starts
// from a picture. It must agree with the parse on what counts as a value, hence the shared
// LooksLikeOption test.
std::optional<std::string> ProjectChoice(const std::vector<std::string>& args) {
  const std::string option = "--project";
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i].rfind(option + "=", 0) == 0) return args[i].substr(option.size() + 1);
    if (args[i] == option && i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      return args[i + 1];
    }
  }
  return std::nullopt;
}

// `catalogue` must be the one the early scans led to, since colour names and index ranges are
// checked against it. A null `start` means a run without a project, which then needs its own
// picture.
BatchOptions ParseCommandLine(const std::vector<std::string>& args, const Catalogue& catalogue,
                              const BatchOptions* start) {
  return Parser(catalogue, start).parse(args);
}

}  // namespace tilemond
