// Menu resource 2, accelerator resource 2, and the toolbar and status-bar layouts.

#include "resources/resource.h"
#include "resources/resource_tables.h"

namespace {

// Holds the constant tables that describe the menu bar, the keyboard shortcuts, the toolbar and
// the status bar, and hands them out as spans. Six popup arrays are defined first, because
// kMainMenu refers to them by name to form the menu tree. A command id ties the parts together:
// the same ID_ value in a menu entry, an accelerator and a toolbar button makes all three raise
// one command. The two lookup functions at the end choose a table by resource number. The arrays
// have static storage, so the spans stay valid for the whole run.
constexpr MenuItemResource kFileMenu[] = {
    {MF_STRING, ID_FILE_NEW, "&New\tCtrl+N"},
    {MF_STRING, ID_LOAD_BITMAP, "&Load Bitmap\tCtrl+O"},
    {MF_STRING, ID_FILE_SAVE, "&Save\tCtrl+S"},
    {MF_STRING, ID_FILE_SAVE_AS, "Save &As..."},
    {MF_STRING, ID_FILE_EXPORT, "&Export..."},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_FILE_OPEN_PROJECT, "Open &Project..."},
    {MF_STRING, ID_FILE_SAVE_PROJECT, "Save Pro&ject..."},
    {MF_STRING, ID_FILE_LOAD_CALIBRATION, "Load Calibra&tion..."},
    {MF_STRING, ID_FILE_SAVE_CALIBRATION, "Save &Calibration..."},
    {MF_SEPARATOR, 0, ""},
    {MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File"},  // the recent-file list's place
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_APP_EXIT, "E&xit"},
};

constexpr MenuItemResource kEditMenu[] = {
    {MF_STRING, ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {MF_STRING, ID_AXIS_SETTINGS, "&Axis Settings"},
    {MF_STRING, ID_EDIT_FIND_AXES, "&Find Axes"},
    {MF_STRING, ID_EDIT_FIND_AXES_ON_LOAD, "Find Axes When &Loading"},
    {MF_STRING, ID_EDIT_DATA, "&Data"},
    {MF_STRING, ID_EDIT_COPY_TABLE, "Copy Data as &Table\tCtrl+Shift+C"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_EDIT_COPY, "&Copy Bitmap\tCtrl+C"},
    {MF_STRING, ID_EDIT_PASTE, "&Paste Bitmap\tCtrl+V"},
};

// The keys named here have to agree with kAccelerators, which writes them as offsets: F5 is VK_F1
// + 4, F4 is VK_F1 + 3 and F3 is VK_F1 + 2.
constexpr MenuItemResource kModeMenu[] = {
    {MF_STRING, ID_MODE_CENTROID, "&Centroid\tF5"},
    {MF_STRING, ID_MODE_AUTOLINE, "&Auto Line\t F4"},
    {MF_STRING, ID_MODE_FOLLOW, "&Follow Curve\tF3"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_MODE_FOLLOW_SETTINGS, "Follow Curve &Settings..."},
};

// The last entry stands for the list of curves rather than one command, hence its empty text and
// the length kCurveMenuLength. With a length of 10 the list covers ids 32840 to 32849, and
// ID_CURVE_BOX is 32850, so a longer list would run into that id unless the box is renumbered.
constexpr MenuItemResource kCurveMenu[] = {
    {MF_STRING, ID_CURVE_NEW, "&New Curve..."},
    {MF_STRING, ID_CURVE_RENAME, "&Rename Curve..."},
    {MF_STRING, ID_CURVE_DELETE, "&Delete Curve"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_CURVE_FOLLOW_NEW, "&Follow Curve Starts a New Curve"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_CURVE_FIRST, "", {}, kCurveMenuLength},
};

// Ctrl++ has two accelerator lines, one for the numeric keypad's plus key and one for the main
// keyboard's, so both reach ID_VIEW_ZOOM_IN.
constexpr MenuItemResource kViewMenu[] = {
    {MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar"},
    {MF_STRING, ID_VIEW_STATUS_BAR, "&Status Bar"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++"},
    {MF_STRING, ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-"},
    {MF_STRING, ID_VIEW_ACTUAL_SIZE, "&Actual Size\tCtrl+0"},
    {MF_STRING, ID_VIEW_FIT_WINDOW, "&Fit in Window"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_VIEW_MAGNIFIER, "&Magnifier\tF9"},
    {MF_STRING, ID_VIEW_INK_MAP, "In&k Map"},
};

constexpr MenuItemResource kHelpMenu[] = {
    {MF_STRING, ID_HELP_INDEX, "&Index"},
    {MF_STRING, ID_HELP_USING, "&Using Help"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, ID_APP_ABOUT, "&About SCRIVEL..."},
};

// The popups carry id 0 because opening one raises no command; only the entries inside them do.
// The order here is the order on the menu bar.
constexpr MenuItemResource kMainMenu[] = {
    {MF_POPUP, 0, "&File", kFileMenu},   {MF_POPUP, 0, "&Edit", kEditMenu}, {MF_POPUP, 0, "&Mode", kModeMenu},
    {MF_POPUP, 0, "&Curve", kCurveMenu}, {MF_POPUP, 0, "&View", kViewMenu}, {MF_POPUP, 0, "&Help", kHelpMenu},
};

// With FVIRTKEY the second field is a virtual-key code, not a character, so letters must be
// capitals: 'C' is the C key, but 'c' is 0x63, the code of the keypad's 3. Function keys have
// consecutive codes, so VK_F1 + n is F(n + 1), and VK_F1 + 8 is F9. Lines that share a key differ
// in their modifiers, as Ctrl+C and Ctrl+Shift+C do. Some commands have a second, older shortcut,
// such as Alt+Backspace for Undo.
constexpr AccelResource kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL | FSHIFT, 'C', ID_EDIT_COPY_TABLE},
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_LOAD_BITMAP},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY, VK_F1, ID_HELP},
    {FVIRTKEY | FSHIFT, VK_F1, ID_CONTEXT_HELP},
    {FVIRTKEY, VK_F1 + 2, ID_MODE_FOLLOW},
    {FVIRTKEY, VK_F1 + 3, ID_MODE_AUTOLINE},
    {FVIRTKEY, VK_F1 + 4, ID_MODE_CENTROID},
    {FVIRTKEY, VK_F1 + 5, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, VK_F1 + 5, ID_PREV_PANE},
    {FVIRTKEY | FCONTROL, VK_ADD, ID_VIEW_ZOOM_IN},
    {FVIRTKEY | FCONTROL, VK_OEM_PLUS, ID_VIEW_ZOOM_IN},  // the "=" key that carries "+"
    {FVIRTKEY | FCONTROL, VK_SUBTRACT, ID_VIEW_ZOOM_OUT},
    {FVIRTKEY | FCONTROL, '0', ID_VIEW_ACTUAL_SIZE},
    {FVIRTKEY, VK_F1 + 8, ID_VIEW_MAGNIFIER},
};

// Of the 17 entries 4 are gaps, which leaves 13 buttons, as many as ToolbarBitmap() has pictures
// (13 x 16 = 208 pixels). A button added, removed or moved here needs the same change in the
// bitmap, while a gap needs none. The open button raises ID_FILE_OPEN, whereas the File menu and
// Ctrl+O raise ID_LOAD_BITMAP.
constexpr UINT kToolbarButtons[] = {
    ID_FILE_NEW,      ID_FILE_OPEN,     ID_FILE_SAVE,   ID_SEPARATOR,  //
    ID_EDIT_DATA,     ID_AXIS_SETTINGS, ID_SEPARATOR,                  //
    ID_MODE_CENTROID, ID_MODE_AUTOLINE, ID_MODE_FOLLOW, ID_SEPARATOR,  //
    ID_EDIT_COPY,     ID_EDIT_PASTE,    ID_EDIT_UNDO,   ID_SEPARATOR,  //
    ID_APP_ABOUT,     ID_CONTEXT_HELP,
};

// The leading ID_SEPARATOR is the message pane, where the command prompts appear. The ids after it
// are also string ids: ID_INDICATOR_X is 9, the same number as IDS_INDICATOR_X, whose text is "X:
// 0.00000000", so those two constants must stay equal. The same holds for Y with 10.
constexpr UINT kIndicators[] = {
    ID_SEPARATOR,      ID_INDICATOR_X,   ID_INDICATOR_Y,    ID_INDICATOR_ZOOM,
    ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};

}  // namespace

// Each of these four returns a view of its whole array, with the length taken from the
// initializer, so adding a line to a table needs no count changed here.
std::span<const MenuItemResource> MainMenu() { return kMainMenu; }
std::span<const AccelResource> MainAccelerators() { return kAccelerators; }
std::span<const UINT> ToolbarButtons() { return kToolbarButtons; }
std::span<const UINT> StatusIndicators() { return kIndicators; }

// An unknown number is no error: it gives an empty span, so a caller tells a missing menu by its
// size of 0.
std::span<const MenuItemResource> ProgramMenuResource(UINT id) {
  return id == IDR_MAINFRAME ? MainMenu() : std::span<const MenuItemResource>();
}

// Has the same form as ProgramMenuResource, so that ScrivelResources can pass either one on as a
// lookup by number.
std::span<const AccelResource> ProgramAcceleratorResource(UINT id) {
  return id == IDR_MAINFRAME ? MainAccelerators() : std::span<const AccelResource>();
}
