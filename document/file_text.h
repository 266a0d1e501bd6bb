#pragma once
// The bytes of one of the program's own small files (project, calibration), read whole.

#include <cstddef>
#include <optional>
#include <string>

// The project and calibration files are text of about 50 bytes per point, so this holds over half
// a million points; anything larger is not one of them, and is refused before it is parsed into
// values of some hundred bytes per number.
inline constexpr std::size_t kOwnFileLimit = std::size_t{32} << 20;

// The file's bytes; nullopt with `error` saying why ("No such file or directory", "larger than
// 32 MiB") when it cannot be read whole.
std::optional<std::string> ReadOwnFile(const std::string& path, std::string& error, std::size_t limit = kOwnFileLimit);
