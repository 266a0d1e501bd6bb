/*
 * Fixes the numbers by which menus, keys and command tables name the same command;
 * CDocument::OnCmdMsg, for one, matches ID_FILE_SAVE and ID_FILE_SAVE_AS. The values must stay
 * distinct, because DispatchCommand compares numbers alone and a clash would let the wrong row
 * answer.
 */
#pragma once
// The framework's standard command ids.

#include "platform/framework/types.h"

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
// The four ids are consecutive, 57616 to 57619, so a single OnCommandRange row can cover them.
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_FILE_MRU_FILE2 = 57617;
inline constexpr UINT ID_FILE_MRU_FILE3 = 57618;
inline constexpr UINT ID_FILE_MRU_FILE4 = 57619;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP_USING = 57667;
inline constexpr UINT ID_CONTEXT_HELP = 57668;
inline constexpr UINT ID_HELP = 57669;
inline constexpr UINT ID_DEFAULT_HELP = 57670;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;
inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;
