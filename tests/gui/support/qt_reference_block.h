#pragma once
// The block of a true-colour picture made the plain way, to hold the Qt decoder to: the file
// decoded by Qt's readers into an image of its own, turned as it asks, converted whole to 32 bits,
// transparent parts laid on white, and copied into a 24-bit block.

#include <optional>
#include <span>

#include "platform/framework/global_block.h"
#include "platform/framework/types.h"

// nullopt when the file is no picture Qt reads, or one of fewer than 24 bits a pixel (a colour
// table, grey).
std::optional<GlobalBlock> TrueColourBlockThePlainWay(std::span<const BYTE> file);
