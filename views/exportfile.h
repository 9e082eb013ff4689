#pragma once
// New files the exports leave for the user: a uniquely named, newly
// created file in the temporary folder.

#include <string>

// Creates an empty file "Crevon_XXXXXX<suffix>" in the temporary folder
// that did not exist before; its path, or "" when none can be created.
std::string CreateUniqueTempFile(const std::string& suffix);
