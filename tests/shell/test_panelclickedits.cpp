// Text typed into a cell editor of either table survives whatever refreshes
// the table next: a click on a label, a box or "全部" in the control panel,
// a tick command or an undo from a menu or the toolbar. The text is stored
// first, as its own undo step, as a click on another cell of the table
// stores it, and the click or command then acts on top of it.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <cstring>

#include "activeframe.h"
#include "commandactions.h"
#include "datacompview.h"
#include "datalistview.h"
#include "gbk.h"
#include "gridctrl.h"
#include "treefixture.h"

namespace {

enum Table { POINT_TABLE, MEMBER_TABLE };
enum Sender { MEMBER_LABEL, POINT_LABEL, MEMBER_BOX, POINT_BOX, ALL_BOX, TICK_COMMAND, UNDO };

const QString kTyped = QStringLiteral("LOSTTEXT");

class PanelClickEditTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        ActivateFrame(frame);
    }

    // Three members of four points in the table mode, point 2 of member 1
    // current, member 1 expanded, nothing ticked.
    void Start()
    {
        Load(3, 4);
        for (MemberRecord& member : Doc()->m_current.members) {
            member.ticked = 0;
            for (PointRecord& point : member.points)
                point.ticked = 0;
        }
        Doc()->m_current.members[1].expanded = 1;
        Doc()->m_display.viewMode = VIEW_TABLE;
        Select(SEL_POINT, 1, 2);
        Rebuild();
    }

    CGridCtrl* Grid(Table table) const
    {
        return table == POINT_TABLE ? frame->GetPointView()->GetGridCtrl() : frame->GetCompView()->GetGridCtrl();
    }

    // Opens the editor of point 2's number (member 1's name) and types
    // into it; the editor keeps the focus.
    void Type(Table table, const QString& text)
    {
        CGridCtrl* grid = Grid(table);
        ASSERT_NE(grid, nullptr);
        grid->SetCurrentCell(table == POINT_TABLE ? 4 : 3, 1);
        QTest::keyClick(grid, Qt::Key_Space);
        QLineEdit* editor = grid->GetTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        ASSERT_EQ(QApplication::focusWidget(), editor);
    }

    // The stored field the editor was opened on.
    QString Field(Table table) const
    {
        return GbkToQString(table == POINT_TABLE ? PointAt(1, 2).number : MemberAt(1).name);
    }
    QTreeWidgetItem* FieldItem(Table table) const { return table == POINT_TABLE ? PointItem(1, 2) : MemberItem(1); }

    // The command's action triggered, as a menu item or toolbar button does.
    void Trigger(unsigned id) { frame->GetCommandActions().Action(id)->trigger(); }

    QByteArray Saved(const QString& name) const
    {
        const QString path = QDir::homePath() + QLatin1Char('/') + name;
        EXPECT_TRUE(Doc()->OnSaveDocument(path.toStdString()));
        return FileBytes(path);
    }
};

}  // namespace

TEST_F(PanelClickEditTest, TypedTextIsStoredBeforeTheRefreshAnySenderAsks)
{
    struct Row {
        const char* name;
        Sender sender;
        size_t undos;  // the text's step, and the sender's when it makes one
        bool senderStep;  // the sender's step is the newest (the text's before it)
    };
    const Row rows[] = {
        {"member label", MEMBER_LABEL, 1, false},
        {"point label", POINT_LABEL, 1, false},
        {"member box", MEMBER_BOX, 2, true},
        {"point box", POINT_BOX, 2, true},
        {"全部", ALL_BOX, 2, true},
        {"tick command, editor still open", TICK_COMMAND, 2, true},
        {"undo after the editor ended, then redo", UNDO, 2, false},
    };
    for (Table table : {POINT_TABLE, MEMBER_TABLE}) {
        // The same text ended by Return: what a stored edit saves.
        Start();
        Type(table, kTyped);
        QTest::keyClick(Grid(table)->GetTextEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(Field(table), kTyped);
        const QByteArray reference = Saved(QStringLiteral("reference.trb"));

        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(table == POINT_TABLE ? "point table, " : "member table, ") + row.name);
            Start();
            const QString before = Field(table);
            if (row.sender == UNDO) {
                // An earlier edit of another member for the undo to take back.
                MemberRecord other;
                CCrevonAppCore::CopyMember(MemberAt(0), other);
                std::strcpy(other.remark, "earlier");
                ASSERT_TRUE(Doc()->ReplaceMember(0, other));
                Doc()->UpdateViews(nullptr, 0);
                ASSERT_EQ(Undos(), 1u);
            }
            Type(table, kTyped);
            switch (row.sender) {
            case MEMBER_LABEL: Click(Qt::LeftButton, LabelOf(MemberItem(0))); break;
            case POINT_LABEL: Click(Qt::LeftButton, LabelOf(PointItem(1, 0))); break;
            case MEMBER_BOX: Click(Qt::LeftButton, BoxOf(MemberItem(0))); break;
            case POINT_BOX: Click(Qt::LeftButton, BoxOf(PointItem(1, 0))); break;
            case ALL_BOX:
                QTest::mouseClick(dlg->m_btnAll, Qt::LeftButton, {}, QPoint(6, dlg->m_btnAll->height() / 2));
                break;
            case TICK_COMMAND: Trigger(ID_EDIT_CHECKALL); break;
            case UNDO:
                // The focus leaves the editor, which ends; its report is
                // still on its way when the undo is chosen. The text is
                // stored first, so the undo takes it back again.
                tree->setFocus(Qt::OtherFocusReason);
                ASSERT_EQ(Grid(table)->GetTextEditor(), nullptr);
                Trigger(ID_EDIT_UNDO);
                QCoreApplication::processEvents();
                EXPECT_EQ(Field(table), before);
                EXPECT_EQ(Undos(), 1u);
                // Redo gives the text back.
                Trigger(ID_EDIT_REDO);
                break;
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(Grid(table)->GetTextEditor(), nullptr);
            EXPECT_EQ(Field(table), kTyped);
            EXPECT_EQ(Undos(), row.undos);
            EXPECT_TRUE(Doc()->IsModified());
            // Every view shows the stored text.
            EXPECT_EQ(FieldItem(table)->text(0), kTyped);
            if (table == MEMBER_TABLE || row.sender != MEMBER_LABEL) {
                EXPECT_EQ(Grid(table)->GetCellText(table == POINT_TABLE ? 4 : 3, 1), kTyped);
            }
            if (row.sender == MEMBER_LABEL || row.sender == POINT_LABEL) {
                EXPECT_EQ(Saved(QStringLiteral("clicked.trb")), reference);
            }
            // The text's step comes before the click's or the command's.
            if (row.senderStep) {
                EXPECT_TRUE(Send(ID_EDIT_UNDO));
                EXPECT_EQ(Field(table), kTyped);
            }
            EXPECT_TRUE(Send(ID_EDIT_UNDO));
            EXPECT_EQ(Field(table), before);
            EXPECT_EQ(Undos(), row.undos - (row.senderStep ? 2 : 1));
        }
    }
}

TEST_F(PanelClickEditTest, SaveFromTheMenuWritesTheTextOfAnOpenEditor)
{
    for (Table table : {POINT_TABLE, MEMBER_TABLE}) {
        SCOPED_TRACE(table == POINT_TABLE ? "point table" : "member table");
        Start();
        Type(table, kTyped);
        QTest::keyClick(Grid(table)->GetTextEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        const QByteArray reference = Saved(QStringLiteral("reference.trb"));

        Start();
        const QString path = QDir::homePath() + QStringLiteral("/menu.trb");
        Doc()->SetPathName(path.toStdString());
        Type(table, kTyped);
        // 文件 > 保存 while the editor is still open: the text is stored,
        // then written.
        Trigger(ID_FILE_SAVE);
        EXPECT_EQ(Grid(table)->GetTextEditor(), nullptr);
        EXPECT_EQ(Field(table), kTyped);
        EXPECT_EQ(Undos(), 1u);
        EXPECT_EQ(FileBytes(path), reference);
    }
}
