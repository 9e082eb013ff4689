// The edit engine's side of the clipboard: edit records placed on and read
// from the private format through the installed ClipboardPort.

#include "clipboardport.h"
#include "clipformat.h"
#include "edit.h"

namespace {

// Shared by every call below; while it is null, writes and reads return false and the level query
// returns -1.
ClipboardPort* g_clipboard = nullptr;

} // namespace

int ClipboardPort::GetEditLevel()
{
    std::vector<uint8_t> bytes;
    int32_t level = -1;
    // Returns -1 when the private format is absent or its level cannot be read from the bytes.
    if (!GetData(EDIT_CLIP_FORMAT, bytes) || !PeekEditLevel(bytes.data(), bytes.size(), level))
        return -1;
    return level;
}

void CCrevonAppCore::SetClipboard(ClipboardPort* port)
{
    g_clipboard = port;
}

ClipboardPort* CCrevonAppCore::GetClipboard()
{
    return g_clipboard;
}

bool CCrevonAppCore::WriteClipboardEdit(const EditRecord& record)
{
    std::vector<uint8_t> payload;
    // A negative result from PackEditRecord means there is no payload, so the clipboard is left
    // untouched.
    if (!g_clipboard || PackEditRecord(record, payload) < 0)
        return false;
    return g_clipboard->SetData(EDIT_CLIP_FORMAT, std::move(payload));
}

bool CCrevonAppCore::ReadClipboardEdit(EditRecord& record)
{
    // A read that fails before unpacking leaves op at -1, not a stale value.
    record.op = -1;
    std::vector<uint8_t> payload;
    if (!g_clipboard || !g_clipboard->GetData(EDIT_CLIP_FORMAT, payload))
        return false;
    return UnpackEditRecord(record, payload.data(), payload.size());
}

int CCrevonAppCore::GetClipboardEditLevel()
{
    return g_clipboard ? g_clipboard->GetEditLevel() : -1;
}
