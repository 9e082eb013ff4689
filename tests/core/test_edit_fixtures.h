#pragma once
// Small fixtures for the edit engine and clipboard tests: an in-memory
// clipboard, and data sets written in a short notation.
//
// Notation: members separated by blanks, each a name followed by its point
// numbers in parentheses: "A(a b) B()" is member A with points a and b, then
// member B without points. Every point gets image bytes made from its
// number, so a point that moved without its image shows up.

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clipboardport.h"
#include "crevonappcore.h"
#include "edit.h"

namespace edittest {

class FakeClipboard : public ClipboardPort {
public:
    bool SetData(const char* format, std::vector<uint8_t> bytes) override
    {
        ++writes;
        if (!available)
            return false;
        data.clear();
        data[format] = std::move(bytes);
        return true;
    }
    bool GetData(const char* format, std::vector<uint8_t>& bytes) override
    {
        if (!available)
            return false;
        auto it = data.find(format);
        if (it == data.end())
            return false;
        bytes = it->second;
        return true;
    }

    std::map<std::string, std::vector<uint8_t>> data;
    bool available = true;
    int writes = 0;
};

// Installs a fresh fake clipboard for one test.
class ScopedClipboard {
public:
    ScopedClipboard() { CCrevonAppCore::SetClipboard(&fake); }
    ~ScopedClipboard() { CCrevonAppCore::SetClipboard(nullptr); }
    FakeClipboard fake;
};

inline std::vector<uint8_t> ImageFor(const std::string& tag)
{
    std::vector<uint8_t> bytes(tag.begin(), tag.end());
    for (int i = 0; i < 7; ++i)
        bytes.push_back(static_cast<uint8_t>(0x30 + tag.size() * 7 + i));
    return bytes;
}

inline PointRecord MakePoint(const std::string& tag)
{
    PointRecord p;
    std::snprintf(p.number, sizeof p.number, "%s", tag.c_str());
    const std::vector<uint8_t> bytes = ImageFor(tag);
    p.imageLength = static_cast<int32_t>(bytes.size());
    p.image = MakeImageBytes(bytes);
    return p;
}

inline std::vector<MemberRecord> ParseMembers(const std::string& text)
{
    std::vector<MemberRecord> members;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const size_t open = text.find('(', i);
        const size_t close = text.find(')', open);
        MemberRecord m;
        std::snprintf(m.name, sizeof m.name, "%s", text.substr(i, open - i).c_str());
        std::istringstream points(text.substr(open + 1, close - open - 1));
        std::string tag;
        while (points >> tag)
            m.points.push_back(MakePoint(tag));
        m.pointCount = static_cast<int32_t>(m.points.size());
        members.push_back(std::move(m));
        i = close + 1;
    }
    return members;
}

inline DataSet MakeSet(const std::string& text)
{
    DataSet set;
    set.members = ParseMembers(text);
    set.memberCount = static_cast<int32_t>(set.members.size());
    return set;
}

inline MemberRecord MakeMember(const std::string& text)
{
    return ParseMembers(text).at(0);
}

// A point's number, with "!" when its image is not the one made for it.
inline std::string DescribePoint(const PointRecord& p)
{
    std::string s = p.number;
    const std::vector<uint8_t> expected = ImageFor(s);
    if (!p.image || *p.image != expected || p.imageLength != static_cast<int32_t>(expected.size()))
        s += "!";
    return s;
}

inline std::string DescribeMember(const MemberRecord& m)
{
    std::string s = std::string(m.name) + "(";
    for (size_t i = 0; i < m.points.size(); ++i)
        s += (i ? " " : "") + DescribePoint(m.points[i]);
    s += ")";
    if (m.pointCount != static_cast<int32_t>(m.points.size()))
        s += "#";
    return s;
}

inline std::string DescribeSet(const DataSet& set)
{
    std::string s;
    for (size_t i = 0; i < set.members.size(); ++i)
        s += (i ? " " : "") + DescribeMember(set.members[i]);
    if (set.memberCount != static_cast<int32_t>(set.members.size()))
        s += "#";
    return s;
}

inline const char* OpName(int32_t op)
{
    static const char* const names[] = {"DELETE", "ADD", "COPY", "PASTE", "REPLACE", "CUT",
                                        "INSERT_CLIP", "ADD_CLIP", "INSERT_SAVED", "ADD_SAVED"};
    return op >= 0 && op < 10 ? names[op] : "?";
}

inline const char* LevelName(int32_t level)
{
    static const char* const names[] = {"POINT", "MEMBER", "DATASET"};
    return level >= 0 && level < 3 ? names[level] : "?";
}

// "OP LEVEL m<i> p<i>" and what the record carries: "pt:<number>" unless
// the point is a default one, "mb:<member>" unless the member is empty and
// unnamed, "ds:<members>" when the data set has members.
inline std::string DescribeRecord(const EditRecord& r)
{
    std::ostringstream s;
    s << OpName(r.op) << " " << LevelName(r.level) << " m" << r.memberIndex << " p" << r.pointIndex;
    if (std::string(r.point.number) != "001" || r.point.image)
        s << " pt:" << DescribePoint(r.point);
    if (r.member.name[0] || !r.member.points.empty())
        s << " mb:" << DescribeMember(r.member);
    if (!r.dataSet.members.empty())
        s << " ds:" << DescribeSet(r.dataSet);
    return s.str();
}

// Builds a record; `carried` is "pt:<number>", "mb:<member>", "ds:<members>"
// or empty.
inline EditRecord MakeRecord(int32_t op, int32_t level, int32_t m, int32_t p,
                             const std::string& carried = "", int32_t hasData = 0)
{
    EditRecord r;
    r.op = op;
    r.level = level;
    r.memberIndex = m;
    r.pointIndex = p;
    r.hasData = hasData;
    const std::string kind = carried.substr(0, 3);
    const std::string body = carried.size() > 3 ? carried.substr(3) : "";
    if (kind == "pt:")
        r.point = MakePoint(body);
    else if (kind == "mb:")
        r.member = MakeMember(body);
    else if (kind == "ds:")
        r.dataSet = MakeSet(body);
    return r;
}

} // namespace edittest
