#pragma once
// The program's resource numbers: commands, strings, dialogs, controls, cursors.

#include "platform/framework/afx_ids.h"
#include "platform/framework/types.h"

inline constexpr UINT IDR_MAINFRAME = 2;

// Strings.
inline constexpr UINT IDS_PROMPT_ORIGIN = 3;
inline constexpr UINT IDS_PROMPT_XLIMIT = 4;
inline constexpr UINT IDS_PROMPT_YLIMIT = 5;
inline constexpr UINT IDS_CONFIRM_CLEAR_ALL = 6;
inline constexpr UINT IDS_PCX_UNSUPPORTED = 7;
inline constexpr UINT IDS_ANALYZE_BITMAP = 8;
inline constexpr UINT IDS_INDICATOR_X = 9;
inline constexpr UINT IDS_INDICATOR_Y = 10;
// The picture loader's and the picture preparation's messages.
inline constexpr UINT IDS_COULDNT_LOAD_DIB = 20;
inline constexpr UINT IDS_DIB_TOO_LARGE = 21;
inline constexpr UINT IDS_GRID_MISSING = 22;
// The Load Bitmap dialog's filter text.
inline constexpr UINT IDS_LOAD_BITMAP_FILTER = 23;
// Follow Curve's settings dialog: a value outside its bounds.
inline constexpr UINT IDS_FOLLOW_RANGE = 24;
inline constexpr UINT IDS_FOLLOW_STEP = 25;
// Follow Curve: a trace with more points than one batch holds.
inline constexpr UINT IDS_FOLLOW_TOO_MANY_POINTS = 35;
// Follow Curve: a trace that stopped before the curve's end; %1 is one or both ends, each in the
// form of IDS_FOLLOW_STOP_AT (%1 the pixel, %2 the reason), joined by IDS_FOLLOW_STOP_AND.
inline constexpr UINT IDS_FOLLOW_STOPPED_SHORT = 36;
inline constexpr UINT IDS_FOLLOW_STOP_AT = 37;
inline constexpr UINT IDS_FOLLOW_STOP_AND = 38;
// Follow Curve: why one end of a trace lies where it does, in the order of FollowStop
// (analysis/follow_curve.h): the text of a stop is IDS_FOLLOW_STOP_FIRST plus its value. %1 is
// the largest gap for a gap or a covered stretch, %2 how far the ink beyond a gap lies.
inline constexpr UINT IDS_FOLLOW_STOP_FIRST = 40;
inline constexpr UINT IDS_FOLLOW_STOP_NONE = 40;
inline constexpr UINT IDS_FOLLOW_STOP_FRAME = 41;
inline constexpr UINT IDS_FOLLOW_STOP_CURVE_END = 42;
inline constexpr UINT IDS_FOLLOW_STOP_GAP = 43;
inline constexpr UINT IDS_FOLLOW_STOP_COVERED = 44;
inline constexpr UINT IDS_FOLLOW_STOP_TWO_WAYS = 45;
inline constexpr UINT IDS_FOLLOW_STOP_LOST_WAY = 46;
inline constexpr UINT IDS_FOLLOW_STOP_CLOSED = 47;
inline constexpr UINT IDS_FOLLOW_STOP_OWN_TRACE = 48;
inline constexpr UINT IDS_FOLLOW_STOP_STEP_LIMIT = 49;
// Pictures of other formats that cannot be read, and why.
inline constexpr UINT IDS_PICTURE_DAMAGED = 26;
inline constexpr UINT IDS_PDF_LOCKED = 27;
inline constexpr UINT IDS_PDF_NO_SUCH_PAGE = 28;
inline constexpr UINT IDS_PDF_PAGE_COUNT = 29;  // the PDF page dialog's "of N"

// The program's own commands and status panes.
inline constexpr UINT ID_AXIS_SETTINGS = 32768;
inline constexpr UINT ID_EDIT_DATA = 32769;
inline constexpr UINT ID_LOAD_BITMAP = 32770;
inline constexpr UINT ID_MODE_CENTROID = 32771;
inline constexpr UINT ID_MODE_AUTOLINE = 32772;
inline constexpr UINT ID_MODE_FOLLOW = 32773;
inline constexpr UINT ID_MODE_FOLLOW_SETTINGS = 32774;
inline constexpr UINT ID_INDICATOR_X = 9;
inline constexpr UINT ID_INDICATOR_Y = 10;
// The View menu's zoom and magnifier, and the zoom's status pane.
inline constexpr UINT ID_VIEW_ZOOM_IN = 32820;
inline constexpr UINT ID_VIEW_ZOOM_OUT = 32821;
inline constexpr UINT ID_VIEW_ACTUAL_SIZE = 32822;
inline constexpr UINT ID_VIEW_FIT_WINDOW = 32823;
inline constexpr UINT ID_VIEW_MAGNIFIER = 32824;
inline constexpr UINT ID_INDICATOR_ZOOM = 32825;
// View > Ink Map: the colour map as the smart modes read it.
inline constexpr UINT ID_VIEW_INK_MAP = 32826;
// The Curve menu; its list of curves takes the ids ID_CURVE_FIRST.. in the curves' order.
inline constexpr UINT ID_CURVE_NEW = 32830;
inline constexpr UINT ID_CURVE_RENAME = 32831;
inline constexpr UINT ID_CURVE_DELETE = 32832;
inline constexpr UINT ID_CURVE_FOLLOW_NEW = 32833;
inline constexpr UINT kCurveMenuLength = 10;
inline constexpr UINT ID_CURVE_FIRST = 32840;
inline constexpr UINT ID_CURVE_LAST = ID_CURVE_FIRST + kCurveMenuLength - 1;
// The toolbar's box of curves, a control of the frame's own.
inline constexpr UINT ID_CURVE_BOX = 32850;
// Edit > Find Axes, and whether it runs after each picture is loaded.
inline constexpr UINT ID_EDIT_FIND_AXES = 32860;
inline constexpr UINT ID_EDIT_FIND_AXES_ON_LOAD = 32861;

// Data out and work kept: export, the table for spreadsheets, project and calibration files.
inline constexpr UINT ID_FILE_EXPORT = 32790;
inline constexpr UINT ID_EDIT_COPY_TABLE = 32791;
inline constexpr UINT ID_FILE_OPEN_PROJECT = 32792;
inline constexpr UINT ID_FILE_SAVE_PROJECT = 32793;
inline constexpr UINT ID_FILE_LOAD_CALIBRATION = 32794;
inline constexpr UINT ID_FILE_SAVE_CALIBRATION = 32795;
// Their strings: file filters and messages.
inline constexpr UINT IDS_EXPORT_CSV_FILTER = 60;
inline constexpr UINT IDS_EXPORT_TSV_FILTER = 61;
inline constexpr UINT IDS_EXPORT_JSON_FILTER = 62;
inline constexpr UINT IDS_PROJECT_FILTER = 63;
inline constexpr UINT IDS_CALIBRATION_FILTER = 64;
inline constexpr UINT IDS_CANNOT_WRITE = 65;
inline constexpr UINT IDS_CANNOT_READ = 66;
inline constexpr UINT IDS_NOT_A_PROJECT = 67;
inline constexpr UINT IDS_NOT_A_CALIBRATION = 68;
inline constexpr UINT IDS_PICTURE_MISSING = 69;
inline constexpr UINT IDS_PICTURE_CHANGED = 70;
inline constexpr UINT IDS_PICTURE_HAS_NO_FILE = 71;
inline constexpr UINT IDS_CALIBRATION_OUTSIDE = 72;
inline constexpr UINT IDS_PROJECT_POINTS_OUTSIDE = 79;
inline constexpr UINT IDS_PROJECT_POINT_OFF_PICTURE = 80;
// The curves' names: %1 the name asked for.
inline constexpr UINT IDS_CURVE_NAME_TAKEN = 180;
inline constexpr UINT IDS_CURVE_NAME_EMPTY = 181;
inline constexpr UINT IDS_CURVE_ONLY_ONE = 182;
inline constexpr UINT IDS_CURVE_NEW_CAPTION = 183;
inline constexpr UINT IDS_CURVE_RENAME_CAPTION = 184;
inline constexpr UINT IDS_CURVE_NAME_LABEL = 185;
// %1 the curve's name, %2 its number of points.
inline constexpr UINT IDS_CURVE_DELETE_ASK = 186;
// %1 and %2 the two curves' names, %3 the file.
inline constexpr UINT IDS_EXPORT_NAMES_CLASH = 187;
// Find Axes: why no proposal was made ("%1" is the axis, X or Y).
inline constexpr UINT IDS_AXES_TOO_SMALL = 190;
inline constexpr UINT IDS_AXES_NO_FRAME = 191;
inline constexpr UINT IDS_AXES_NO_TICKS = 192;
inline constexpr UINT IDS_AXES_FEW_LABELS = 193;
inline constexpr UINT IDS_AXES_LABEL_UNREAD = 194;
inline constexpr UINT IDS_AXES_LABEL_NO_TICK = 195;
inline constexpr UINT IDS_AXES_LABELS_OFF_LINE = 196;
inline constexpr UINT IDS_AXES_NO_READER = 197;
inline constexpr UINT IDS_AXES_TOO_SHORT = 198;
// Where Follow Curve's and Centroid's points came from: a vector page's own drawing, or its pixels;
// and why a page's drawing was not kept.
inline constexpr UINT IDS_SOURCE_EXACT_VERTICES = 270;
inline constexpr UINT IDS_SOURCE_EXACT_MARKERS = 271;
inline constexpr UINT IDS_SOURCE_PIXELS = 272;
inline constexpr UINT IDS_DRAWING_TOO_LARGE = 273;
inline constexpr UINT IDS_SOURCE_EXACT_MARKER = 274;
// The Export dialog's controls.
inline constexpr int IDC_EXPORT_CSV = 201;
inline constexpr int IDC_EXPORT_TSV = 202;
inline constexpr int IDC_EXPORT_JSON = 203;
inline constexpr int IDC_EXPORT_SHORTEST = 204;
inline constexpr int IDC_EXPORT_GENERAL = 205;
inline constexpr int IDC_EXPORT_CRLF = 206;
inline constexpr int IDC_EXPORT_X_NAME = 207;
inline constexpr int IDC_EXPORT_Y_NAME = 208;
inline constexpr int IDC_EXPORT_PER_CURVE = 209;

// Cursors.
inline constexpr UINT IDC_CENTROID = 112;
inline constexpr UINT IDC_AUTOLINE = 114;

// Update hints sent with UpdateAllViews.
inline constexpr LPARAM HINT_NEW_PICTURE = 0;
inline constexpr LPARAM HINT_REPAINT = 1;

// Controls of the calibration dialogs. The step dialogs' value fields:
inline constexpr int IDC_ORIGIN_X = 102;  // Origin X and Y
inline constexpr int IDC_ORIGIN_Y = 103;
inline constexpr int IDC_XLIMIT = 104;  // X Axis Limit
inline constexpr int IDC_YLIMIT = 105;  // Y Axis Limit
// Plot Axes Settings: pixel fields, value fields and the two "Log Axis" boxes.
inline constexpr int IDC_ORIGIN_PIX_X = 102;
inline constexpr int IDC_ORIGIN_PIX_Y = 103;
inline constexpr int IDC_ORIGIN_X_VALUE = 108;
inline constexpr int IDC_ORIGIN_Y_VALUE = 109;
inline constexpr int IDC_XLIMIT_PIX_X = 110;
inline constexpr int IDC_XLIMIT_PIX_Y = 111;
inline constexpr int IDC_XLIMIT_VALUE = 112;
inline constexpr int IDC_YLIMIT_PIX_X = 113;
inline constexpr int IDC_YLIMIT_PIX_Y = 114;
inline constexpr int IDC_YLIMIT_VALUE = 115;
inline constexpr int IDC_XLOG = 116;
inline constexpr int IDC_YLOG = 117;

// The calibration prompt's text, and the progress window's Abort button and percentage.
inline constexpr int IDC_PROMPT_TEXT = 101;
inline constexpr int IDC_ABORT = 123;
inline constexpr int IDC_PERCENT = 124;

// Edit Data: the grid and the buttons beside it; Change Data: the old value and the new one.
inline constexpr int IDC_DATA = 114;
inline constexpr int IDC_EDIT_VALUE = 118;
inline constexpr int IDC_DELETE_ROW = 119;
inline constexpr int IDC_OLD_VALUE = 120;
inline constexpr int IDC_NEW_VALUE = 121;
inline constexpr int IDC_CLEAR_ALL = 122;
inline constexpr int IDC_COPY = 123;
// Follow Curve's settings.
inline constexpr int IDC_FOLLOW_TOLERANCE = 125;
inline constexpr int IDC_FOLLOW_GAP = 126;
inline constexpr int IDC_FOLLOW_SPACING = 127;
inline constexpr int IDC_FOLLOW_BY_X = 128;
inline constexpr int IDC_FOLLOW_XSTEP = 129;

// The PDF page dialog.
inline constexpr int IDC_PDF_PAGE = 130;
inline constexpr int IDC_PDF_PAGES = 131;  // "of N"
inline constexpr int IDC_PDF_DPI = 132;
