// The private clipboard payload over any bytes: peeking agrees with
// unpacking, pack -> unpack -> pack is stable, and paste, insert and add
// of the payload into a small data set are each undone to the same bytes.
#include <cstdio>
#include <map>
#include <string>

#include "archive.h"
#include "clipboardport.h"
#include "clipformat.h"
#include "crevonappcore.h"
#include "datafile.h"
#include "edit.h"
#include "fuzzsupport.h"

namespace {

class MemoryClipboard : public ClipboardPort {
public:
    bool SetData(const char* format, std::vector<uint8_t> bytes) override
    {
        data.clear();
        data[format] = std::move(bytes);
        return true;
    }
    bool GetData(const char* format, std::vector<uint8_t>& bytes) override
    {
        const auto it = data.find(format);
        if (it == data.end())
            return false;
        bytes = it->second;
        return true;
    }
    std::map<std::string, std::vector<uint8_t>> data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HeapMeter::Reset();
    int32_t peeked = -1;
    const bool peekOk = PeekEditLevel(data, size, peeked);
    EditRecord record;
    const bool unpackOk = CCrevonAppCore::UnpackEditRecord(record, data, size);
    FUZZ_CHECK(HeapMeter::Peak() <= 16 * size + (1 << 20));
    FUZZ_CHECK(peekOk == unpackOk);
    if (!unpackOk)
        return 0;
    FUZZ_CHECK(peeked == record.level);

    FuzzBytes packed;
    if (CCrevonAppCore::PackEditRecord(record, packed) >= 0) {
        EditRecord again;
        FUZZ_CHECK(CCrevonAppCore::UnpackEditRecord(again, packed.data(), packed.size()));
        FuzzBytes repacked;
        CCrevonAppCore::PackEditRecord(again, repacked);
        FUZZ_CHECK(repacked == packed);
    }

    // Paste, insert and add the payload at indices taken from the input
    // (some of them outside the data), each undone at once.
    MemoryClipboard clipboard;
    clipboard.data[EDIT_CLIP_FORMAT] = FuzzBytes(data, data + size);
    CCrevonAppCore::SetClipboard(&clipboard);
    const uint8_t a = size > 8 ? data[size - 1] : 0, b = size > 8 ? data[size - 2] : 0;
    for (int32_t op : {EDIT_PASTE, EDIT_INSERT_CLIP, EDIT_ADD_CLIP}) {
        DataSet set = SmallSet({0, 1, 2});
        const FuzzBytes before = SetBytes(set);
        EditRecord edit;
        edit.op = op;
        edit.level = record.level;
        edit.memberIndex = int32_t(a % 5) - 1;
        edit.pointIndex = int32_t(b % 5) - 1;
        if (!CCrevonAppCore::ExecuteEdit(edit, set))
            continue;
        CCrevonAppCore::ExecuteEdit(edit, set);
        FUZZ_CHECK(SetBytes(set) == before);
    }
    CCrevonAppCore::SetClipboard(nullptr);
    return 0;
}
