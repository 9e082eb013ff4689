// A paste in either table view: the update rules of the edit commands with
// selection off, and the pasted cells stored into the members or points
// their rows show through the rules typed text follows, as one undo step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <memory>

#include "commandids.h"
#include "crevonappcore.h"
#include "gbk.h"
#include "gridctrl.h"
#include "gridtyping.h"
#include "membertablefixture.h"
#include "pointviewfixture.h"
#include "savedbytes.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

bool Enabled(CCmdTarget& view, unsigned id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(view.OnCmdMsg(id, CmdCode::Update, &ui));
    return ui.m_bEnabled;
}

void Paste(CCmdTarget& view, const QString& text)
{
    QApplication::clipboard()->setText(text);
    ASSERT_TRUE(view.OnCmdMsg(ID_EDIT_PASTE, CmdCode::Execute, nullptr));
}

// Performs the newest undo step on the current data.
void Undo(CCrevonDoc& doc)
{
    ASSERT_FALSE(doc.m_undo.records.empty());
    EditRecord step;
    CCrevonAppCore::CopyEditRecord(doc.m_undo.records.back(), step);
    ASSERT_TRUE(CCrevonAppCore::ExecuteEdit(step, doc.m_current));
}

// A text field as the tables store it: the rest of the field zero.
template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

QByteArray Saved(CCrevonDoc& doc, const QString& name)
{
    const QString path = QDir::temp().filePath(name);
    EXPECT_TRUE(doc.OnSaveDocument(path.toStdString()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class MemberPasteTest : public MemberTableTest {
protected:
    void SetUp() override
    {
        MemberTableTest::SetUp();
        grid = Grid();
        ASSERT_NE(grid, nullptr);
    }
    CGridCtrl* grid = nullptr;
};

TEST_F(MemberPasteTest, OnlyPasteCanBeEnabled)
{
    QApplication::clipboard()->clear();
    grid->SetCurrentCell(3, 1);
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));  // no text offered
    QApplication::clipboard()->setText("x");
    EXPECT_TRUE(Enabled(*view, ID_EDIT_PASTE));
    grid->SetCurrentCell(3, 3);  // the read-only point count
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));
    grid->SetCurrentCell(-1, -1);
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));
    grid->SetCurrentCell(3, 9);
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_SELECT_ALL})
        EXPECT_FALSE(Enabled(*view, id)) << id;
}

TEST_F(MemberPasteTest, PastedNamesAreStoredAsOneUndoStep)
{
    const QByteArray before = Saved(*doc, "before.trb");
    const size_t steps = UndoSteps();
    grid->SetCurrentCell(2, 1);
    Paste(*view, QStringLiteral("甲\n乙\r\n"));
    EXPECT_EQ(GbkToQString(Member(0).name), QStringLiteral("甲"));
    EXPECT_EQ(GbkToQString(Member(1).name), QStringLiteral("乙"));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(grid->GetCellText(3, 1), QStringLiteral("乙"));
    Undo(*doc);
    EXPECT_EQ(Saved(*doc, "after.trb"), before);
}

TEST_F(MemberPasteTest, ReadOnlyColumnsAndUnknownKindsStoreNothing)
{
    const int points = Member(1).pointCount;
    const uint8_t kind = Member(1).kind;
    const size_t steps = UndoSteps();
    grid->SetCurrentCell(3, 1);
    Paste(*view, "B-1\tnone\t99\t2020-5-6\t8:09:10");
    EXPECT_EQ(std::string(Member(1).name), "B-1");
    EXPECT_EQ(Member(1).kind, kind);  // "none" names no kind
    EXPECT_EQ(Member(1).pointCount, points);
    EXPECT_EQ(Member(1).time.year, 2020);
    EXPECT_EQ(Member(1).time.month, 5);
    EXPECT_EQ(Member(1).time.day, 6);
    EXPECT_EQ(Member(1).time.hour, 8);
    EXPECT_EQ(Member(1).time.minute, 9);
    EXPECT_EQ(Member(1).time.second, 10);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(grid->GetCellText(3, 3), QString::number(points));

    // A kind named by its text; then texts that change nothing push no step
    // and give way to the stored values.
    const uint8_t other = kind == 0 ? 1 : 0;
    grid->SetCurrentCell(3, 2);
    Paste(*view, QString::fromStdString(CCrevonAppCore::GetKindText(other)));
    EXPECT_EQ(Member(1).kind, other);
    const size_t now = UndoSteps();
    grid->SetCurrentCell(3, 2);
    Paste(*view, "none\tx\ty");
    EXPECT_EQ(Member(1).kind, other);
    EXPECT_EQ(UndoSteps(), now);
    EXPECT_EQ(grid->GetCellText(3, 2), QString::fromStdString(CCrevonAppCore::GetKindText(other)));
    EXPECT_EQ(grid->GetCellText(3, 6), QString::asprintf("%0.2f", Member(1).maxWidth));
}

class PointPasteTest : public PointViewFixture {
protected:
    CGridCtrl* Grid() { return view->GetGridCtrl(); }
    size_t UndoSteps() const { return doc->m_undo.records.size(); }
};

TEST_F(PointPasteTest, OnlyPasteCanBeEnabled)
{
    Show(VIEW_TABLE, 0);
    QApplication::clipboard()->clear();
    Grid()->SetCurrentCell(2, 5);
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));
    QApplication::clipboard()->setText("x");
    EXPECT_TRUE(Enabled(*view, ID_EDIT_PASTE));
    Grid()->SetCurrentCell(-1, -1);
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_SELECT_ALL})
        EXPECT_FALSE(Enabled(*view, id)) << id;
}

TEST_F(PointPasteTest, WidthsAreReadAsTyped)
{
    Show(VIEW_TABLE, 0);
    const size_t steps = UndoSteps();
    Grid()->SetCurrentCell(2, 2);
    Paste(*view, "0.5");
    EXPECT_EQ(Point(0).width, 0.5f);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Grid()->GetCellText(2, 2), "0.50");

    Grid()->SetCurrentCell(3, 2);
    Paste(*view, "abc");
    doc->m_selection.pointIndex = 2;  // typed text is stored for the current point
    EditCell(Grid(), 4, 2, "abc");
    EXPECT_EQ(Point(1).width, Point(2).width);

    // Several points, one step; the number and remark cut to their fields.
    const size_t now = UndoSteps();
    Grid()->SetCurrentCell(5, 1);
    Paste(*view, "N-1\t1.25\n" + QString(40, QChar('n')) + "\t30");
    EXPECT_EQ(std::string(Point(3).number), "N-1");
    EXPECT_EQ(Point(3).width, 1.25f);
    EXPECT_EQ(std::string(Point(4).number), std::string(31, 'n'));
    EXPECT_EQ(Point(4).width, 20.0f);
    EXPECT_EQ(UndoSteps(), now + 1);
}

TEST_F(PointPasteTest, FieldsLandInTheirOwnColumns)
{
    // Spreadsheet rows: only tabs separate fields, commas belong to them, an
    // empty field or line leaves its cell or row as it was.
    struct Case {
        const char* what;
        int point, col;
        QString text;
        std::function<void(PointRecord*)> expect;  // on the expected points of member 0
        size_t steps;
    };
    const std::vector<Case> cases = {
        {"a comma in a number", 0, 1, "A3,east", [](PointRecord* p) { Put(p[0].number, "A3,east"); }, 1},
        {"a row with its width cell empty", 1, 1, "P9\t\t2021-3-4\t5:06:07\tok",
         [](PointRecord* p) {
             Put(p[1].number, "P9");
             p[1].time = DateTimeStamp{2021, 3, 4, 5, 6, 7, p[1].time.hundredths};
             Put(p[1].remark, "ok");
         },
         1},
        // Read as typed text would be: the width stops at the comma.
        {"a decimal comma", 2, 2, "0,35\t\t\tx", [](PointRecord* p) {
             p[2].width = 0.0f;
             Put(p[2].remark, "x");
         }, 1},
        {"leading empty fields", 3, 1, "\t\t\t\tnew remark", [](PointRecord* p) { Put(p[3].remark, "new remark"); },
         1},
        {"a comma in a remark", 4, 5, "surface crack, no water",
         [](PointRecord* p) { Put(p[4].remark, "surface crack, no water"); }, 1},
        {"an empty line and CR line ends", 5, 1, "\r\n N6 \rN7\t \t", [](PointRecord* p) {
             Put(p[6].number, "N6");
             Put(p[7].number, "N7");
         }, 1},
        {"nothing but empty fields", 8, 1, "\t \t\n\n", [](PointRecord*) {}, 0},
    };
    Show(VIEW_TABLE, 0);
    for (const Case& c : cases) {
        DataSet expected = CopyOf(doc->m_current);
        c.expect(expected.members[0].points.data());
        const size_t steps = UndoSteps();
        Grid()->SetCurrentCell(c.point + 2, c.col);
        Paste(*view, c.text);
        EXPECT_EQ(UndoSteps(), steps + c.steps) << c.what;
        EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline)) << c.what;
    }
}

TEST_F(MemberPasteTest, EmptyFieldsLeaveTheirColumns)
{
    DataSet expected = CopyOf(doc->m_current);
    Put(expected.members[2].name, "B-2");
    Put(expected.members[2].remark, "leak, minor");
    const size_t steps = UndoSteps();
    grid->SetCurrentCell(4, 1);
    Paste(*view, "B-2\t\t\t\t\t\t\t\tleak, minor");
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(SavedBytes(*doc), ExpectedBytes(expected, doc->m_baseline));
}

}  // namespace
