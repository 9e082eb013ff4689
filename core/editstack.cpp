// Edit records and stacks: clearing, deep copies, push and remove.

#include "edit.h"

void EditRecord::Clear()
{
    point.ClearImage();
    member.ClearPoints();
    dataSet.RemoveAll();
}

void EditStack::RemoveAll()
{
    records.clear();
    records.shrink_to_fit();
    count = 0;
}

void CCrevonAppCore::CopyEditRecord(const EditRecord& src, EditRecord& dst)
{
    if (&src != &dst) {
        dst.Clear();
        dst.op = src.op;
        dst.level = src.level;
        dst.pointIndex = src.pointIndex;
        dst.memberIndex = src.memberIndex;
        dst.hasData = src.hasData;
    }
    // A copy onto itself still cuts the text fields, as any copy does.
    CopyPoint(src.point, dst.point);
    CopyMember(src.member, dst.member);
    CopyDataSet(src.dataSet, dst.dataSet);
}

void CCrevonAppCore::CopyEditStack(const EditStack& src, EditStack& dst)
{
    if (&src == &dst)
        return;
    dst.RemoveAll();
    dst.records.resize(src.records.size());
    for (size_t i = 0; i < src.records.size(); ++i)
        CopyEditRecord(src.records[i], dst.records[i]);
    dst.count = static_cast<int32_t>(dst.records.size());
}

void CCrevonAppCore::PushEdit(EditStack& stack, const EditRecord& record)
{
    // The record may belong to the stack itself, so copy it before the
    // stack grows.
    EditRecord copy;
    CopyEditRecord(record, copy);
    stack.records.push_back(std::move(copy));
    stack.count = static_cast<int32_t>(stack.records.size());
}

void CCrevonAppCore::PushEdit(EditStack& stack, EditRecord&& record)
{
    EditRecord& pushed = stack.records.emplace_back(std::move(record));
    CopyEditRecord(pushed, pushed);
    stack.count = static_cast<int32_t>(stack.records.size());
}

void CCrevonAppCore::RemoveEditAt(EditStack& stack, int index)
{
    if (stack.records.empty())
        return;
    if (index < 0 || static_cast<size_t>(index) >= stack.records.size())
        index = static_cast<int>(stack.records.size()) - 1;
    stack.records.erase(stack.records.begin() + index);
    stack.count = static_cast<int32_t>(stack.records.size());
}
