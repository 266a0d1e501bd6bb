#pragma once
// Reading a whole open file into memory, sized by its length when it has one.

#include <cstdio>
#include <vector>

#include "platform/framework/types.h"

// Appends the rest of `file` to `bytes`. false on a read error (errno tells which).
bool ReadRemainingBytes(std::FILE* file, std::vector<BYTE>& bytes);
