#pragma once
// The commands of scrivel-cli. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 the work failed (the program's own message is on standard error), 2 bad
// arguments (a usage line says what is wrong). A new command is a function here and a row in the
// table of cli_main.cpp.

#include "cli_common.h"

inline constexpr std::string_view kInfoUsage = "PICTURE [--colormap] [--page N] [--dpi D]";
int RunInfo(CliArgs args);

inline constexpr std::string_view kConvertUsage = "PICTURE -o OUT.bmp [--page N] [--dpi D]";
int RunConvert(CliArgs args);

inline constexpr std::string_view kDigitizeUsage =
    "PICTURE --origin PX,PY=X,Y --xlimit PX,PY=X --ylimit PX,PY=Y [--xlog] [--ylog] ACTION... [-o DATAFILE]"
    " [--format dat|csv|tsv|json] [--numbers shortest|g] [--crlf] [--jobs N] [--page N] [--dpi D]"
    " (ACTION: --point, --centroid, --trace or --follow PX,PY; --follow's settings: [--tolerance N] [--gap N]"
    " [--spacing N | --xstep X]; --calibration FILE in place of the axes; several PICTUREs or FOLDERs need"
    " -o FOLDER)";
int RunDigitize(CliArgs args);

inline constexpr std::string_view kCalibrateUsage =
    "[PICTURE] --origin PX,PY=X,Y --xlimit PX,PY=X --ylimit PX,PY=Y [--xlog] [--ylog] -o FILE";
int RunCalibrate(CliArgs args);
// Why the picture at `path`, loaded into `doc`, got no colour map: on standard error.
void ReportNoColorMap(const CLumbraDoc& doc, const std::string& path);

struct CliCommand {
  std::string_view name;
  std::string_view usage;  // the arguments after the name
  int (*run)(CliArgs args);
};

// Makes the outside decoders (GIF, TIFF, WebP, PDF, and the PNG and JPEG pictures not read
// directly) the module beside the program, loaded when the first such picture arrives.
void UseDecoderModule();
