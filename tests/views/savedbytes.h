#pragma once
// What a save writes, through the data-file writer: the document's bytes,
// and the bytes of the data it is expected to hold (built on a copy).

#include <cstdint>
#include <vector>

#include "archive.h"
#include "crevonappcore.h"
#include "datafile.h"
#include "document.h"

inline std::vector<uint8_t> SavedBytes(CCrevonDoc& doc)
{
    CArchive ar;
    doc.Serialize(ar);
    return ar.TakeBuffer();
}

// Current data `current` over the document's baseline.
inline std::vector<uint8_t> ExpectedBytes(const DataSet& current, const DataSet& baseline)
{
    CArchive ar;
    CDataFileIO::WriteDataSet(ar, current);
    CDataFileIO::WriteDataSet(ar, baseline);
    return ar.TakeBuffer();
}

inline DataSet CopyOf(const DataSet& set)
{
    DataSet copy;
    CCrevonAppCore::CopyDataSet(set, copy);
    return copy;
}
