#pragma once
// The shapes of the program's resources: menus, accelerator tables, toolbar and status-bar
// layouts, bitmaps and icons. The tables themselves are data in resources/; the window layer builds its
// widgets from them.

#include <span>
#include <string_view>
#include <vector>

#include "platform/framework/types.h"

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// One item of a menu; a popup holds its own items. "\t" separates the text from the key shown
// at its right; "&" marks the mnemonic.
struct MenuItemResource {
  UINT flags;
  UINT id;
  std::string_view text;
  std::span<const MenuItemResource> popup = {};
  // A list of `listLength` items with the ids from `id` on, hidden until their update handler
  // shows them and gives them their texts (the text here is unused).
  UINT listLength = 0;
};

// Accelerator flags and the virtual keys the program's tables use.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_SHIFT = 0x10;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_ADD = 0x6B;       // the keypad's "+"
inline constexpr WORD VK_SUBTRACT = 0x6D;  // the keypad's "-", and the main one
inline constexpr WORD VK_OEM_PLUS = 0xBB;  // the "=" key with "+" above it
inline constexpr WORD VK_F1 = 0x70;        // VK_F1 + n - 1 is function key n, up to F12
inline constexpr WORD VK_F12 = 0x7B;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).

struct AccelResource {
  BYTE fVirt;
  WORD key;
  UINT cmd;
};

// A bitmap of palette indices, top row first (the window layer's form of a 16-colour resource).
// Pixels of index kButtonFaceIndex take the colour of whatever they are drawn on.
struct IndexedBitmap {
  int width = 0;
  int height = 0;
  std::span<const COLORREF> palette;
  std::vector<BYTE> indices;  // width * height
};
inline constexpr BYTE kButtonFaceIndex = 7;

// The installed program's resources by number (program_resources.h); empty when there is none of
// that number.
std::span<const MenuItemResource> LoadMenuResource(UINT id);
std::span<const AccelResource> LoadAcceleratorResource(UINT id);
IndexedBitmap LoadBitmapResource(UINT id);
IndexedBitmap LoadIconResource(UINT id);

// The 16 colours of the standard VGA palette, in the order 16-colour resources index them.
std::span<const COLORREF> StandardPalette16();
// Builds a bitmap from rows of colour letters (see resource_types.cpp for the letters); every
// row must be `width` long. An unknown letter is the button face.
IndexedBitmap BitmapFromArt(std::span<const std::string_view> rows);
