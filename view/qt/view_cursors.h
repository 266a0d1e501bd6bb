#pragma once
// The view's cursors: IDC_CENTROID and IDC_AUTOLINE made from the program's own shapes as
// monochrome cursors (picture and mask) with the hot spot at (15, 15), and the cross-hair.

#include <QCursor>

#include "platform/framework/types.h"

struct CursorShape;

// Black where the shape is black, white where it is white, transparent elsewhere.
QCursor CursorFromShape(const CursorShape& shape);
// The program's cursor resource nID (IDC_CENTROID, IDC_AUTOLINE); the cross-hair for any other.
QCursor LoadViewCursor(UINT nID);
