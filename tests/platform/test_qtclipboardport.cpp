// The edit engine's clipboard on QClipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "crevonappcore.h"
#include "edit.h"
#include "qtclipboardport.h"

namespace {

// Counts how often the port really reads the clipboard.
class CountingPort : public CQtClipboardPort {
public:
    // Every read is counted and then passed on, so the test can tell when the level came from a
    // cache.
    bool GetData(const char* format, std::vector<uint8_t>& bytes) override
    {
        ++reads;
        return CQtClipboardPort::GetData(format, bytes);
    }
    int reads = 0;
};

// Two members with one point each, so member 1, point 0 exists for the copy.
DataSet TwoMembers()
{
    DataSet set;
    MemberRecord member;
    PointRecord point;
    CCrevonAppCore::AppendPoint(member, point);
    CCrevonAppCore::AppendMember(set, member);
    CCrevonAppCore::AppendMember(set, member);
    return set;
}

}  // namespace

TEST(QtClipboardPort, CopyReachesClipboardAndLevelIsCached)
{
    CountingPort port;
    CCrevonAppCore::SetClipboard(&port);
    QGuiApplication::clipboard()->clear();
    // An empty clipboard reports level -1.
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);

    DataSet set = TwoMembers();
    EditRecord copy;
    copy.op = EDIT_COPY;
    copy.level = LEVEL_POINT;
    copy.memberIndex = 1;
    copy.pointIndex = 0;
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(copy, set));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("QELTRB_COPY_PAST")));

    // Five queries after the copy cost one read: the level is cached while the clipboard stays
    // unchanged.
    port.reads = 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), LEVEL_POINT);
    EXPECT_EQ(port.reads, 1);

    // Another program puts something else there: the level is read again.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    // A change by another writer drops the cache; the new contents lack our format, so one more
    // read gives -1.
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);
    EXPECT_EQ(port.reads, 2);

    // A foreign payload under our name is not an item.
    auto* junk = new QMimeData;
    // Seven 0xff bytes under our format name do not read as an edit record, so both the level
    // query and ReadClipboardEdit reject them.
    junk->setData(QStringLiteral("QELTRB_COPY_PAST"), QByteArray(7, '\xff'));
    QGuiApplication::clipboard()->setMimeData(junk);
    EXPECT_EQ(CCrevonAppCore::GetClipboardEditLevel(), -1);
    EditRecord read;
    EXPECT_FALSE(CCrevonAppCore::ReadClipboardEdit(read));
    // The port is unset so nothing later reaches this object after it goes out of scope.
    CCrevonAppCore::SetClipboard(nullptr);
}
