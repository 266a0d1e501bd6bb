// The program's string table.

#include "platform/framework/strings.h"

#include "resources/resource.h"
#include "resources/resource_tables.h"

namespace {

// Supplies the program's texts as one constant table of id and text pairs, which
// ProgramStringTable hands out as a span. Messages, file-dialog filters, status-pane texts and
// command prompts all share this one range of numbers, so a new id must differ from the others of
// every kind. A command's prompt is stored under the command's own id, which lets the message pane
// find it without a second mapping. The texts are templates: whoever shows one fills in its
// placeholders.
constexpr StringResource kProgramStrings[] = {
    {IDR_MAINFRAME, "Scrivel\nUntitled\nSCRIVEL Document"},
    {IDS_PROMPT_ORIGIN, "Click with the RIGHT mouse button on the origin of your plot."},
    {IDS_PROMPT_XLIMIT, "Click with the right mouse button on the last labelled point on the X axis of your plot"},
    {IDS_PROMPT_YLIMIT, "Click with the right mouse button on the last labelled point on the Y Axis of your plot"},
    {IDS_CONFIRM_CLEAR_ALL, "Are you sure that you want to delete all digitized points?"},
    {IDS_PCX_UNSUPPORTED,
     "Could not read PCX file.  Scrivel supports only monochrome and 256 color PCX files.  Try converting to BMP "
     "format with Paintbrush or other conversion program"},
    {IDS_ANALYZE_BITMAP,
     "To enable smart digitizing features, Scrivel needs to analyze your bitmap.  This can take a couple of "
     "minutes.  Proceed?"},
    {IDS_INDICATOR_X, "X: 0.00000000"},
    {IDS_INDICATOR_Y, "Y: 0.00000000"},
    {IDS_COULDNT_LOAD_DIB, "Couldn't load DIB"},
    {IDS_DIB_TOO_LARGE, "DIB is too large"},
    {IDS_GRID_MISSING, "Cannot load GRID.VBX.\nPlease place the file on the path.\n"},
    {IDS_LOAD_BITMAP_FILTER,
     "All pictures (*.BMP, *.DIB, *.PCX, *.PNG, *.JPG, *.GIF, *.TIF, *.WEBP, *.PDF) | "
     "*.bmp;*.dib;*.pcx;*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.webp;*.pdf | "
     "Bitmap files (*.BMP, *.DIB) | *.bmp;*.dib | PCX files (*.PCX) | *.pcx | PNG files (*.PNG) | *.png | "
     "JPEG files (*.JPG, *.JPEG) | *.jpg;*.jpeg | GIF files (*.GIF) | *.gif | TIFF files (*.TIF, *.TIFF) | "
     "*.tif;*.tiff | WebP files (*.WEBP) | *.webp | PDF files (*.PDF) | *.pdf | All files (*.*) | *.*||"},
    {IDS_PICTURE_DAMAGED, "Could not read the %1 picture.  The file is damaged or incomplete."},
    {IDS_PDF_LOCKED, "Could not open the PDF file.  It is protected by a password."},
    {IDS_PDF_NO_SUCH_PAGE, "The PDF file has no page %1."},
    {IDS_PDF_PAGE_COUNT, "of %1"},
    {IDS_EXPORT_CSV_FILTER, "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||"},
    {IDS_EXPORT_TSV_FILTER, "Tab-Separated Files (*.tsv)|*.tsv|All Files (*.*)|*.*||"},
    {IDS_EXPORT_JSON_FILTER, "JSON Files (*.json)|*.json|All Files (*.*)|*.*||"},
    {IDS_PROJECT_FILTER, "Scrivel Projects (*.scvproj)|*.scvproj|All Files (*.*)|*.*||"},
    {IDS_CALIBRATION_FILTER, "Scrivel Calibrations (*.scvcal)|*.scvcal|All Files (*.*)|*.*||"},
    {IDS_CANNOT_WRITE, "Cannot write %1:\n%2"},
    {IDS_CANNOT_READ, "Cannot read %1:\n%2"},
    {IDS_NOT_A_PROJECT, "%1 is not a project this Scrivel can open:\n%2"},
    {IDS_NOT_A_CALIBRATION, "%1 is not a calibration this Scrivel can use:\n%2"},
    {IDS_PICTURE_MISSING, "The project's picture cannot be found:\n%1\nDo you want to look for it?"},
    {IDS_PICTURE_CHANGED,
     "%1 is not the picture the project was saved with, so its points may not lie on it.\nOpen it anyway?"},
    {IDS_PICTURE_HAS_NO_FILE,
     "This picture was pasted and has no file of its own. Load it from a file to keep it in a project."},
    {IDS_CALIBRATION_OUTSIDE, "The calibration of %1 does not fit this picture:\n%2"},
    {IDS_PROJECT_POINTS_OUTSIDE, "The points of %1 do not fit this picture:\n%2"},
    {IDS_PROJECT_POINT_OFF_PICTURE,
     "Point %1 of the table lies outside the picture, where a project cannot keep it.\nMove or delete it in "
     "Edit > Data, then save the project again."},
    {IDS_FOLLOW_RANGE, "Please enter a number from %d to %d."},
    {IDS_FOLLOW_STEP, "Please enter an X step greater than 0."},
    {IDS_FOLLOW_TOO_MANY_POINTS,
     "Follow Curve would give %1 points along this curve, more than the %2 one trace can add.  Nothing was "
     "added: please choose a larger spacing or X step."},
    {IDS_FOLLOW_STOP_NONE, "no line traced"},
    {IDS_FOLLOW_STOP_FRAME, "the plot's frame"},
    {IDS_FOLLOW_STOP_CURVE_END, "the curve's end"},
    {IDS_FOLLOW_STOP_GAP, "a gap wider than %1 pixels (the line goes on %2 pixels further)"},
    {IDS_FOLLOW_STOP_COVERED, "other ink covering the line for more than %1 pixels"},
    {IDS_FOLLOW_STOP_TWO_WAYS, "two ways of equal ink"},
    {IDS_FOLLOW_STOP_LOST_WAY, "a turn or a break it could not follow"},
    {IDS_FOLLOW_STOP_CLOSED, "round the closed curve"},
    {IDS_FOLLOW_STOP_OWN_TRACE, "its own trace"},
    {IDS_FOLLOW_STOP_STEP_LIMIT, "the most steps one trace takes"},
    {AFX_IDS_APP_TITLE, "Scrivel"},
    {AFX_IDS_IDLEMESSAGE, "For Help, press F1"},
    {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
    // Command prompts, shown in the message pane.
    {ID_FILE_NEW, "Create a new document"},
    {ID_FILE_OPEN, "Open an existing document"},
    {ID_FILE_SAVE, "Save the digitized data"},
    {ID_FILE_SAVE_AS, "Save the digitized data with a new name"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE2, "Open this document"},
    {ID_FILE_MRU_FILE3, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents"},
    {ID_EDIT_UNDO, "Undo the last action"},
    {ID_AXIS_SETTINGS, "Change settings for axis position and limits"},
    {ID_EDIT_DATA, "Edit the digitized data"},
    {ID_FILE_EXPORT, "Export the digitized data as CSV, TSV or JSON"},
    {ID_EDIT_COPY_TABLE, "Copy the digitized data as a table for spreadsheets"},
    {ID_FILE_OPEN_PROJECT, "Open a saved project: its picture, calibration and points"},
    {ID_FILE_SAVE_PROJECT, "Save the picture's calibration and points as a project"},
    {ID_FILE_LOAD_CALIBRATION, "Calibrate the picture from a saved calibration"},
    {ID_FILE_SAVE_CALIBRATION, "Save the calibration for other pictures"},
    {ID_LOAD_BITMAP, "Loads the bitmap"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_PASTE, "Insert Clipboard contents"},
    {ID_MODE_CENTROID, "Snap to centroid of selected spot"},
    {ID_MODE_AUTOLINE, "Attempt to automatically digitize lines, when clicked on"},
    {ID_MODE_FOLLOW, "Digitize the whole clicked curve, and only it, along its centre line"},
    {ID_MODE_FOLLOW_SETTINGS, "Set the colour tolerance, largest gap and spacing of Follow Curve"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
    {ID_VIEW_ZOOM_IN, "Show the picture larger"},
    {ID_VIEW_ZOOM_OUT, "Show the picture smaller"},
    {ID_VIEW_ACTUAL_SIZE, "Show one picture pixel per screen pixel"},
    {ID_VIEW_FIT_WINDOW, "Show the whole picture in the window"},
    {ID_VIEW_MAGNIFIER, "Show or hide the magnifier beside the cursor"},
    {ID_VIEW_INK_MAP, "Show the picture as the smart modes see it: background, inks and the clicked curve's ink"},
    {ID_INDICATOR_ZOOM, "1600%"},  // the zoom pane's sizing text
    {ID_HELP_INDEX, "List Help topics"},
    {ID_HELP_USING, "Display instructions about how to use help"},
    {ID_APP_ABOUT, "Display program information, version number and copyright"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows"},
    {ID_HELP, "Display help for current task or command"},
    {61184, "Change the window size"},
    {61185, "Change the window position"},
    {61186, "Reduce the window to an icon"},
    {61187, "Enlarge the window to full size"},
    {61188, "Switch to the next document window"},
    {61189, "Switch to the previous document window"},
    {61190, "Close the active window and prompts to save the documents"},
    {61202, "Restore the window to normal size"},
    {61203, "Activate Task List"},
};

}  // namespace

// Gives a view of the table, not a copy; the array lives as long as the program. Since this table
// is searched first, an entry here under a framework id such as AFX_IDS_IDLEMESSAGE takes the
// place of a framework text with that id. Some texts have an inner layout to keep when editing:
// filters are pairs of description and pattern split by | and ended by ||, and a new picture
// format needs its extension both in a pair of its own and in the "All pictures" pattern. The
// IDR_MAINFRAME text is a list of fields split by \n, told apart by position.
std::span<const StringResource> ProgramStringTable() { return kProgramStrings; }
