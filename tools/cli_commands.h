#pragma once
// The commands of scrivel-cli. Each declares its arguments on its subcommand and returns the run
// of what they gathered, which returns the exit status: 0 done, 1 the work failed (the program's
// own message is on standard error), 2 bad arguments (a line saying what is wrong, then the
// command's usage). A new command is a function here and a row in the table of cli_main.cpp.

#include <functional>

#include "cli_common.h"
#include "platform/framework/app_context.h"

// A command's run on its gathered arguments, with the program's context (its messages to
// standard error, the decoder module): the exit status.
using CliRun = std::function<int(AppContext& context)>;

// Each command's usage (the arguments after its name), printed after a usage error's first line,
// and its help, the lines `scrivel-cli COMMAND --help` adds below the usage.
inline constexpr std::string_view kInfoUsage = "PICTURE [--colormap] [--page N] [--dpi D]";
inline constexpr std::string_view kInfoHelp =
    "Describes the picture as the window loads it: format, size, bits per pixel, colours, header.\n"
    "  --colormap  also builds the colour map: the background value and, for a true-colour\n"
    "              picture, how many ink values the quantizer kept\n"
    "  --page N    a PDF's page, from 1 (1 without it)\n"
    "  --dpi D     a PDF's resolution, 72 to 1200 (300 without it)\n";
CliRun SetUpInfo(CommandOptions& options);

inline constexpr std::string_view kConvertUsage = "PICTURE -o OUT.bmp [--page N] [--dpi D]";
inline constexpr std::string_view kConvertHelp =
    "Writes the picture, as the window loads it, as a BMP file. A failed write keeps any earlier\n"
    "OUT.bmp; OUT.bmp may not be the picture itself.\n";
CliRun SetUpConvert(CommandOptions& options);

inline constexpr std::string_view kDigitizeUsage =
    "PICTURE... (--origin PX,PY=X,Y --xlimit PX,PY=X --ylimit PX,PY=Y [--xlog] [--ylog] | --calibration FILE |"
    " --auto-calibrate)"
    " [--curve NAME] ACTION... [-o DATAFILE | -o FOLDER] [--format dat|csv|tsv|json] [--numbers shortest|g] [--crlf] "
    "[--jobs N] [--manifest FILE.jsonl] [--shard I/N | --no-shard] [--resume]"
    " [--tolerance N] [--gap N] [--spacing N | --xstep X] [--page N] [--dpi D]";
inline constexpr std::string_view kDigitizeHelp =
    "Calibrates each picture and digitizes it with the actions, in their order:\n"
    "  --point PX,PY     a plain click\n"
    "  --centroid PX,PY  a click in Centroid mode\n"
    "  --trace PX,PY     a click in Auto Line mode\n"
    "  --follow PX,PY    a click in Follow Curve mode, with --tolerance N (1..441), --gap N (0..200)\n"
    "                    and --spacing N pixels (1..1000) or --xstep X in plot X\n"
    "  --curve NAME      the clicks after it go to the curve NAME, made when new (the first, named\n"
    "                    before any click, is the document's first curve)\n"
    "--calibration FILE (written by calibrate) takes the place of the three points and the log flags;\n"
    "--auto-calibrate finds each picture's axes and reads its tick labels instead (a picture whose axes\n"
    "it is not sure of is named and fails; the others are digitized).\n"
    "One picture's table goes to standard output, or to -o DATAFILE. Several PICTUREs or FOLDERs need\n"
    "-o FOLDER: one output per picture, named after it, written by --jobs N at a time (default: one\n"
    "per core). No output may be a picture or the calibration file. csv, tsv and json write every curve;\n"
    "dat writes the one curve's data file, or with several curves NAME.dat for each in -o FOLDER.\n"
    "--manifest FILE.jsonl, in place of the PICTUREs: one picture a line, each with its own\n"
    "calibration, actions and output (the README's example); what a line leaves out is the command\n"
    "line's.\n"
    "--shard I/N digitizes the I-th (from 0) of N parts of the batch: the pictures sorted by path, then\n"
    "every N-th. In a Slurm array task the shard is the task's, unless --no-shard. --resume keeps each\n"
    "output newer than its picture and calibration file. Each shard leaves a record in\n"
    "FOLDER/.scrivel-batch for merge.\n";
CliRun SetUpDigitize(CommandOptions& options);

inline constexpr std::string_view kCalibrateUsage =
    "[PICTURE] (--origin PX,PY=X,Y --xlimit PX,PY=X --ylimit PX,PY=Y [--xlog] [--ylog] | --auto) -o FILE"
    " [--page N] [--dpi D]";
inline constexpr std::string_view kCalibrateHelp =
    "Writes the calibration as a file for digitize --calibration. With PICTURE, the three pixels must\n"
    "lie on it; FILE may not be the picture itself. --auto finds the axes of PICTURE and reads its tick\n"
    "labels instead, and fails saying why when it is not sure of them.\n";
CliRun SetUpCalibrate(CommandOptions& options);

inline constexpr std::string_view kMergeUsage = "FOLDER -o SUMMARY.csv|SUMMARY.json";
inline constexpr std::string_view kMergeHelp =
    "Gathers the outputs of a batch in FOLDER (every shard's, by the records digitize left in\n"
    "FOLDER/.scrivel-batch) into one table of picture, curve, x and y, in the order of the pictures\n"
    "sorted by path, and names on standard error each picture that failed or is missing and the shards\n"
    "to run again. The table holds what there is; the exit status is 1 when any picture failed or is\n"
    "missing.\n";
CliRun SetUpMerge(CommandOptions& options);

// Why the picture at `path`, loaded into `doc`, got no colour map: on standard error.
void ReportNoColorMap(const CLumbraDoc& doc, const std::string& path);

struct CliCommand {
  std::string_view name;
  std::string_view usage;                    // the arguments after the name
  std::string_view help;                     // lines below the usage
  CliRun (*setUp)(CommandOptions& options);  // declares the options; the run works on what they gather
};

// The outside decoders (GIF, TIFF, WebP, PDF, and the PNG and JPEG pictures not read directly):
// the module beside the program, loaded when the first such picture arrives, once for the run
// whatever the thread; without it those pictures are refused as unreadable.
IPictureDecoder& DecoderModule();
