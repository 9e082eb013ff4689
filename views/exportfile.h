#pragma once
// New files the exports leave for the user: a uniquely named, newly
// created file in the temporary folder.

#include <string>

// Creates an empty file "Crevon_XXXXXX<suffix>" in the temporary folder
// that did not exist before; its path, or "" when none can be created.
std::string CreateUniqueTempFile(const std::string& suffix);
// The same, kept open for reading and writing: its descriptor (-1 when
// none can be created), its path in `path`.
int CreateUniqueTempFile(const std::string& suffix, std::string& path);
