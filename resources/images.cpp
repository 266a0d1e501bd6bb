// The pictures of the toolbar buttons and the program icon, as rows of colour letters (see
// platform/framework/resource_types.cpp): '.' is the button face, which takes the colour of what
// the picture is drawn on.

#include <string>
#include <string_view>

#include "resources/resource.h"
#include "resources/resource_tables.h"

namespace {

// Thirteen 16 x 15 pictures, in the order of the toolbar's buttons.
constexpr std::string_view kButtonArt[13][15] = {
    {
        // ID_FILE_NEW: blank page
        "................",
        "...kkkkkkk......",
        "...kwwwwwkk.....",
        "...kwwwwwkwk....",
        "...kwwwwwkkkk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kwwwwwwwwk...",
        "...kkkkkkkkkk...",
        "................",
    },
    {
        // ID_FILE_OPEN: opening folder
        "................",
        "................",
        "..........kkk...",
        ".........k...k.k",
        "..............kk",
        ".kkk.........kkk",
        "kYYYkkkkkkk.....",
        "kYYYYYYYYYk.....",
        "kYYYYkkkkkkkkkk.",
        "kYYYkyyyyyyyyyk.",
        "kYYkyyyyyyyyyk..",
        "kYkyyyyyyyyyk...",
        "kkyyyyyyyyyk....",
        "kkkkkkkkkkkk....",
        "................",
    },
    {
        // ID_FILE_SAVE: diskette
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBBkkkkkkkkBBk.",
        ".kBBBBBBBBBBBBk.",
        ".kBBkkkkkkkkBBk.",
        ".kBBk..kkk.kBBk.",
        ".kBBk..kkk.kBBk.",
        ".kBBk..kkk.kBBk.",
        ".kBBk......kBBk.",
        "..kkkkkkkkkkkkk.",
        "................",
    },
    {
        // ID_EDIT_DATA: table
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kBBBBBkBBBBBBk.",
        ".kkkkkkkkkkkkkk.",
        ".kwddwwkwdddwwk.",
        ".kkkkkkkkkkkkkk.",
        ".kwdddwkwddwwwk.",
        ".kkkkkkkkkkkkkk.",
        ".kwddwwkwdddwwk.",
        ".kkkkkkkkkkkkkk.",
        ".kwdwwwkwddddwk.",
        ".kkkkkkkkkkkkkk.",
        ".kwdddwkwddwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
    },
    {
        // ID_AXIS_SETTINGS: pair of axes
        "..k.............",
        ".kkk............",
        "kkkkk...........",
        "..k.............",
        ".kk.............",
        "..k.............",
        "..k.............",
        ".kk.............",
        "..k.............",
        "..k.............",
        ".kk..........k..",
        "..k..........kk.",
        "..kkkkkkkkkkkkkk",
        ".....k..k..k.kk.",
        ".............k..",
    },
    {
        // ID_MODE_CENTROID: square with a cross
        "................",
        ".......r........",
        "..kkkkkrkkkkk...",
        "..k....r....k...",
        "..k....r....k...",
        "..k..ddrdd..k...",
        "..k.dddrddd.k...",
        ".rrrrrrrrrrrrr..",
        "..k.dddrddd.k...",
        "..k..ddrdd..k...",
        "..k....r....k...",
        "..k....r....k...",
        "..kkkkkrkkkkk...",
        ".......r........",
        "................",
    },
    {
        // ID_MODE_AUTOLINE: line with a cross-hair
        "................",
        "........r.......",
        "........r......b",
        "........r.....bb",
        "........r...bbb.",
        "........r..bbb..",
        "..........bb....",
        "..rrrrr.bbrrrrr.",
        ".......bbb......",
        "......bbr.......",
        "....bbb.r.......",
        "...bbb..r.......",
        ".bbb....r.......",
        "bbb.....r.......",
        "b...............",
    },
    {
        // ID_MODE_FOLLOW: a curve digitized along its length, another line crossing it
        "d...............",
        ".d...........rr.",
        "..d.........rbbr",
        "...d.......bbrr.",
        "....d.....bb....",
        ".....d...bb.....",
        "......d.rr......",
        ".......rbbr.....",
        "......bbrrd.....",
        ".....bb....d....",
        "....bb......d...",
        ".rrbb........d..",
        "rbbr..........d.",
        ".rr............d",
        "................",
    },
    {
        // ID_EDIT_COPY: two pages
        "kkkkkkk.........",
        "kwwwwwkk........",
        "kwdddwkwk.......",
        "kwwwwwkkkk......",
        "kwddkkkkkkk.....",
        "kwwwkwwwwwkk....",
        "kwddkwdddwkwk...",
        "kwwwkwwwwwkkkk..",
        "kkkkkwddddddwk..",
        "....kwwwwwwwwk..",
        "....kwddddddwk..",
        "....kwwwwwwwwk..",
        "....kwdddddwwk..",
        "....kwwwwwwwwk..",
        "....kkkkkkkkkk..",
    },
    {
        // ID_EDIT_PASTE: clipboard with a page
        "....kkkkk.......",
        ".kkkk...kkkk....",
        "kYYk.ddd.kYYk...",
        "kYYkkkkkkkYYk...",
        "kYYYYYYYYYYYk...",
        "kYYYYYkkkkkkkkk.",
        "kYYYYYkwwwwwwkwk",
        "kYYYYYkwddddwkkk",
        "kYYYYYkwwwwwwwwk",
        "kYYYYYkwdddddwwk",
        "kYYYYYkwwwwwwwwk",
        "kYYYYYkwddddddwk",
        "kYYYYYkwwwwwwwwk",
        ".kkkkkkwwwwwwwwk",
        "......kkkkkkkkkk",
    },
    {
        // ID_EDIT_UNDO: hatched pattern
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kwwBwwBwwBwwBk.",
        ".kwBwwBwwBwwBwk.",
        ".kBwwBwwBwwBwwk.",
        ".kwwBwwBwwBwwBk.",
        ".kwBwwBwwBwwBwk.",
        ".kBwwBwwBwwBwwk.",
        ".kwwBwwBwwBwwBk.",
        ".kwBwwBwwBwwBwk.",
        ".kBwwBwwBwwBwwk.",
        ".kwwBwwBwwBwwBk.",
        ".kwBwwBwwBwwBwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
    },
    {
        // ID_APP_ABOUT: question mark
        "................",
        ".....BBBBBB.....",
        "....BBkkkkBB....",
        "...BBk....BBk...",
        "...BBk....BBk...",
        "....kk...BBBk...",
        "........BBBk....",
        ".......BBBk.....",
        "......BBBk......",
        "......BBk.......",
        ".......kk.......",
        "......BB........",
        "......BBk.......",
        ".......kk.......",
        "................",
    },
    {
        // ID_CONTEXT_HELP: arrow with a question mark
        "k...............",
        "kk.......BBBB...",
        "kwk.....BBkkBB..",
        "kwwk....BBk.BBk.",
        "kwwwk....kk.BBk.",
        "kwwwwk.....BBk..",
        "kwwwwwk...BBk...",
        "kwwwwwwk..BBk...",
        "kwwwwwwwk..kk...",
        "kwwwwkkkkk......",
        "kwwkwwk...BB....",
        "kwk.kwwk..BBk...",
        "kk..kwwk...kk...",
        "k....kwwk.......",
        ".....kkkk.......",
    },
};

// 32 x 32: a plotted curve on paper, with digitized points marked in red.
constexpr std::string_view kIconArt[32] = {
    "................................", "..kkkkkkkkkkkkkkkkkkkkkkkkkkk...", "..kwwwwwwwwwwwwwwwwwwwwwwwwwkd..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwkd..", "..kwwwwkwwwwwwwwwwwwwwwwwwwwkd..", "..kwwwkkkwwwwwwwwwwwwwwwwwwwkd..",
    "..kwwwwkwwwwwwwwwwwwwwwwwwwwkd..", "..kwwwwkwwwwwwwwwwwwwwwwrwwwkd..", "..kwwwwkwwwwwwwwwwwwwwwrrrwwkd..",
    "..kwwwkkwwwwwwwwwwwrBBBBrwwwkd..", "..kwwwwkwwwwwwwwwwrrrwwwwwwwkd..", "..kwwwwkwwwwwwwwBBwrwwwwwwwwkd..",
    "..kwwwwkwwwwwwrBwwwwwwwwwwwwkd..", "..kwwwwkwwwwwrrrwwwwwwwwwwwwkd..", "..kwwwkkwwwwwBrwwwwwwwwwwwwwkd..",
    "..kwwwwkwwwwBwwwwwwwwwwwwwwwkd..", "..kwwwwkwwrBwwwwwwwwwwwwwwwwkd..", "..kwwwwkwrrrwwwwwwwwwwwwwwwwkd..",
    "..kwwwwkwwrwwwwwwwwwwwwwwwwwkd..", "..kwwwkkwBwwwwwwwwwwwwwwwwwwkd..", "..kwwwwkwBwwwwwwwwwwwwwwwwwwkd..",
    "..kwwwwkBwwwwwwwwwwwwwwwwwwwkd..", "..kwwwwkwwwwwwwwwwwwwwwwwwwwkd..", "..kwwwwkwwwwwwwwwwwwwwwwwkwwkd..",
    "..kwwwwkkkkkkkkkkkkkkkkkkkkwkd..", "..kwwwwwwwwwkwwwwkwwwwkwwkwwkd..", "..kwwwwwwwwwwwwwwwwwwwwwwwwwkd..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwkd..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkd..", "....dddddddddddddddddddddddddd..",
    "................................", "................................",
};

}  // namespace

// The strip is 13 x 16 = 208 pixels wide and 15 high. Picture n, counted from 0, takes columns 16n
// to 16n + 15: the undo picture is number 10 and lies in columns 160 to 175. A button's picture is
// thus found by its position alone, and the order of kButtonArt must keep matching the order of
// the toolbar's buttons.
IndexedBitmap ToolbarBitmap() {
  // One strip, the pictures side by side: row y of the strip is row y of every picture in turn.
  std::string rows[15];
  // The outer loop goes over the pictures, so each strip row grows from left to right in table
  // order. The new strings start empty, and after the first picture each holds 16 letters, after
  // the second 32, and after the last 208.
  for (const auto& picture : kButtonArt) {
    // Adds one picture's 16 letters to each of the 15 rows. For row 1 the first picture gives
    // "...kkkkkkk......" and the second adds sixteen dots. A row drawn one letter short would pull
    // all later pictures one column to the left in that row alone, so every row of the art must be
    // exactly 16 letters long.
    for (int y = 0; y < 15; ++y) rows[y] += picture[y];
  }
  // BitmapFromArt is handed rows as string views, the form in which the icon's art is already
  // stored, so the joined strings need this second array.
  std::string_view views[15];
  // The views are taken after the joining is finished, because appending to a string can move its
  // text and would leave an earlier view pointing at freed memory.
  for (int y = 0; y < 15; ++y) views[y] = rows[y];
  // Both local arrays live until the call has returned, so the views are valid throughout the
  // conversion. From here on they are gone, and no view into them may be kept.
  return BitmapFromArt(views);
}

// The icon is a single picture and needs no joining: its 32 rows go to BitmapFromArt as they
// stand. The same function takes the strip's 15 rows, so the height follows from the array passed.
// Each row must hold 32 letters for the picture to be square.
IndexedBitmap ProgramIcon() { return BitmapFromArt(kIconArt); }

// Maps a bitmap resource id to its picture. The toolbar strip is the one bitmap known here; any
// other id gives a default-constructed IndexedBitmap and no error, so a caller has to check for
// that itself. The strip is put together again on each call, so code that draws often should hold
// on to the result.
IndexedBitmap ProgramBitmapResource(UINT id) { return id == IDR_MAINFRAME ? ToolbarBitmap() : IndexedBitmap(); }

// The icon has the same id as the toolbar strip, IDR_MAINFRAME, since Windows resources are told
// apart by type as well as by number. That is why icons have a lookup of their own: merging the
// two would leave no way to tell which picture is wanted. Unknown ids are answered as in
// ProgramBitmapResource.
IndexedBitmap ProgramIconResource(UINT id) { return id == IDR_MAINFRAME ? ProgramIcon() : IndexedBitmap(); }
