#pragma once
// Toolbar 128: the buttons in order (0 = separator) and each command's
// 16 x 16 image in the Qt resources.

#include <vector>

const std::vector<unsigned>& GetToolbarButtons();

// ":/images/toolbar/<name>.png" for a command with a button, else nullptr.
const char* GetToolbarImagePath(unsigned id);
