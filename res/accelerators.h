#pragma once
// Accelerator table 128: key sequences (Qt's portable text form) and the
// command each one sends.

#include <vector>

struct AcceleratorDef {
    const char* keys;
    unsigned id;
};

const std::vector<AcceleratorDef>& GetAccelerators();
