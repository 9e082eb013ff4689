#pragma once
// The line-oriented text form of data sets that `trbtool dump` prints: every
// stored field, texts as hex and decoded UTF-8, floats with their bits,
// images by length and hash.

#include <cstdio>

#include "records.h"

// Prints one data set; `label` names it ("set 1").
void DumpDataSet(std::FILE* out, const char* label, const DataSet& set);
