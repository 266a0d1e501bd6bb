// Where each help context's topic stands in the help file.

#include <string_view>

#include "platform/framework/help_ids.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

namespace {

// One pairing of a help context with a place in the help file. Many contexts may name the same
// anchor, but a context can lead to one anchor at most.
struct HelpTopic {
  // The sum of a base for the kind of thing (command, dialog or other resource, prompt) and its
  // own id, not the bare id.
  DWORD context;
  // Views a string literal, so it stays valid for the whole run and can be handed out without a
  // copy.
  std::string_view anchor;
};

// The bases keep kinds apart: a command and a dialog that happen to share a number still get
// different contexts. Rows may stand in any order as long as no context occurs twice; of two equal
// ones, the first would win. Ranges are written out row by row, so ID_CURVE_FIRST to
// ID_CURVE_FIRST + 9 cover ten curve commands, and an eleventh would open the index until it gets
// a row of its own.
constexpr HelpTopic kTopics[] = {
    {HID_BASE_RESOURCE + IDR_MAINFRAME, "main-window"},
    {HID_BASE_RESOURCE + IDD_ABOUTBOX, "about"},
    {HID_BASE_RESOURCE + 101, "calibrating"},  // the calibration prompt
    {HID_BASE_RESOURCE + 102, "calibrating"},  // origin values
    {HID_BASE_RESOURCE + 103, "calibrating"},  // X axis limit
    {HID_BASE_RESOURCE + 104, "calibrating"},  // Y axis limit
    {HID_BASE_RESOURCE + 105, "axis-settings"},
    {HID_BASE_RESOURCE + 106, "edit-data"},
    {HID_BASE_RESOURCE + 108, "edit-data"},                 // Change Data
    {HID_BASE_RESOURCE + 113, "smart-modes"},               // the colour-map progress window
    {HID_BASE_PROMPT + IDS_ANALYZE_BITMAP, "smart-modes"},  // the analysis question
    {HID_BASE_RESOURCE + IDD_EXPORT, "file-export"},
    {HID_BASE_RESOURCE + IDD_FOLLOW_SETTINGS, "follow-curve"},
    {HID_BASE_COMMAND + ID_FILE_NEW, "file-new"},
    {HID_BASE_COMMAND + ID_FILE_OPEN, "file-open"},
    {HID_BASE_COMMAND + ID_LOAD_BITMAP, "load-bitmap"},
    {HID_BASE_COMMAND + ID_FILE_SAVE, "file-save"},
    {HID_BASE_COMMAND + ID_FILE_SAVE_AS, "file-save"},
    {HID_BASE_COMMAND + ID_FILE_MRU_FILE1, "recent-files"},
    {HID_BASE_COMMAND + ID_FILE_MRU_FILE2, "recent-files"},
    {HID_BASE_COMMAND + ID_FILE_MRU_FILE3, "recent-files"},
    {HID_BASE_COMMAND + ID_FILE_MRU_FILE4, "recent-files"},
    {HID_BASE_COMMAND + ID_APP_EXIT, "file-exit"},
    {HID_BASE_COMMAND + ID_EDIT_UNDO, "edit-undo"},
    {HID_BASE_COMMAND + ID_AXIS_SETTINGS, "axis-settings"},
    {HID_BASE_COMMAND + ID_EDIT_DATA, "edit-data"},
    {HID_BASE_COMMAND + ID_EDIT_COPY_TABLE, "copy-table"},
    {HID_BASE_COMMAND + ID_FILE_EXPORT, "file-export"},
    {HID_BASE_COMMAND + ID_FILE_OPEN_PROJECT, "projects"},
    {HID_BASE_COMMAND + ID_FILE_SAVE_PROJECT, "projects"},
    {HID_BASE_COMMAND + ID_FILE_LOAD_CALIBRATION, "calibration-files"},
    {HID_BASE_COMMAND + ID_FILE_SAVE_CALIBRATION, "calibration-files"},
    {HID_BASE_COMMAND + ID_EDIT_COPY, "copy-bitmap"},
    {HID_BASE_COMMAND + ID_EDIT_PASTE, "paste-bitmap"},
    {HID_BASE_COMMAND + ID_MODE_CENTROID, "smart-modes"},
    {HID_BASE_COMMAND + ID_MODE_AUTOLINE, "smart-modes"},
    {HID_BASE_COMMAND + ID_MODE_FOLLOW, "follow-curve"},
    {HID_BASE_COMMAND + ID_MODE_FOLLOW_SETTINGS, "follow-curve"},
    {HID_BASE_COMMAND + ID_VIEW_TOOLBAR, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_STATUS_BAR, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_ZOOM_IN, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_ZOOM_OUT, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_ACTUAL_SIZE, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_FIT_WINDOW, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_MAGNIFIER, "view-menu"},
    {HID_BASE_COMMAND + ID_VIEW_INK_MAP, "ink-map"},
    {HID_BASE_COMMAND + ID_CURVE_NEW, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_RENAME, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_DELETE, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FOLLOW_NEW, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 1, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 2, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 3, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 4, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 5, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 6, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 7, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 8, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_FIRST + 9, "curves"},
    {HID_BASE_COMMAND + ID_CURVE_BOX, "curves"},
    {HID_BASE_COMMAND + ID_EDIT_FIND_AXES, "find-axes"},
    {HID_BASE_COMMAND + ID_EDIT_FIND_AXES_ON_LOAD, "find-axes"},
    {HID_BASE_COMMAND + ID_INDICATOR_ZOOM, "status-bar"},
    {HID_BASE_COMMAND + ID_HELP_INDEX, "help-menu"},
    {HID_BASE_COMMAND + ID_HELP_USING, "using-help"},
    {HID_BASE_COMMAND + ID_APP_ABOUT, "about"},
    {HID_BASE_COMMAND + ID_CONTEXT_HELP, "context-help"},
    {HID_BASE_COMMAND + ID_HELP, "context-help"},
    {HID_BASE_COMMAND + ID_INDICATOR_X, "status-bar"},
    {HID_BASE_COMMAND + ID_INDICATOR_Y, "status-bar"},
    {HID_BASE_COMMAND + ID_INDICATOR_CAPS, "status-bar"},
    {HID_BASE_COMMAND + ID_INDICATOR_NUM, "status-bar"},
    {HID_BASE_COMMAND + ID_INDICATOR_SCRL, "status-bar"},
    {HID_BASE_COMMAND + ID_SEPARATOR, "status-bar"},
};

}  // namespace

// Expects the full context, base included. Asked for HID_BASE_COMMAND + ID_FILE_SAVE_AS it returns
// "file-save", the same topic that ID_FILE_SAVE leads to.
std::string_view ProgramHelpTopicAnchor(DWORD context) {
  // A plain scan from the top is enough for a table of this size, and it spares the rows from
  // having to be kept sorted.
  for (const HelpTopic& topic : kTopics) {
    if (topic.context == context) return topic.anchor;
  }
  // An unlisted context opens the index instead of failing, so the caller gets an anchor in every
  // case and need not test for a miss. The price is that a forgotten row shows up as the index
  // page and not as an error.
  return kHelpIndexAnchor;
}
