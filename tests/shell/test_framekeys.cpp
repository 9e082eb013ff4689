// The frame's accelerators while a table cell is being edited: the editor
// ends first, its value stored, then the command runs; copy, cut and paste
// keys stay with the editor's text.

#include <QClipboard>
#include <QDateTimeEdit>
#include <QGuiApplication>

#include "activeframe.h"
#include "archive.h"
#include "datacompview.h"
#include "datafile.h"
#include "gridctrl.h"
#include "shellfixture.h"

namespace {

class FrameKeysTest : public ShellTest {
protected:
    // Starts the application on a saved sample file, as if it were named on the command line, so
    // the document has a path and Ctrl+S writes to it.
    void SetUp() override
    {
        ShellTest::SetUp();
        path = Sample(QStringLiteral("keys.trb"), 3);
        ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon"), path}));
        frame = app->GetMainWnd();
        ActivateFrame(frame);
        // The member table's grid; the tests type into its cells.
        grid = frame->GetCompView()->GetGridCtrl();
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
    }

    // Makes member `m` current and opens its name editor with `text` typed
    // into it.
    QWidget* TypeName(int m, const QString& text)
    {
        // The selection is set first so the edit applies to member m; row m + 2, column 1 is the
        // cell whose editor holds that member's name.
        Doc()->m_selection = {SEL_MEMBER, m, 0};
        grid->SetCurrentCell(m + 2, 1);
        // Space opens the cell's editor, which then has the focus.
        QTest::keyClick(grid, Qt::Key_Space);
        CGridInPlaceEdit* editor = grid->GetTextEditor();
        EXPECT_NE(editor, nullptr);
        if (editor) {
            // Selecting all makes the typed text replace the old name rather than add to it.
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    }

    std::string Name(int m) const { return Doc()->m_current.members[size_t(m)].name; }

    // The current data set as the file on disk holds it.
    DataSet FileData() const
    {
        DataSet set;
        CArchive ar(path.toStdString(), CArchive::load);
        EXPECT_TRUE(ar.IsOpen());
        EXPECT_TRUE(CDataFileIO::ReadDataSet(ar, set));
        return set;
    }

    QString path;
    CMainFrame* frame = nullptr;
    CGridCtrl* grid = nullptr;
};

}  // namespace

TEST_F(FrameKeysTest, SaveKeyStoresTheOpenEditorsTextThenSaves)
{
    QWidget* editor = TypeName(0, QStringLiteral("typed"));
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // Gives the queued end of the editor and the command time to run before the checks.
    QTest::qWait(20);
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(Name(0), "typed");
    // Not modified: the save came after the text was stored.
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(std::string(FileData().members[0].name), "typed");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FrameKeysTest, UndoKeyStoresTheTextThenUndoesIt)
{
    const std::string before = Name(1);
    QWidget* editor = TypeName(1, QStringLiteral("undone"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_EQ(grid->GetTextEditor(), nullptr);
    EXPECT_EQ(Name(1), before);
    // The stored text was one undo step, which the undo moved to the redo list.
    EXPECT_TRUE(Doc()->m_undo.records.empty());
    EXPECT_EQ(Doc()->m_redo.records.size(), 1u);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(FrameKeysTest, ClipboardKeysStayWithTheEditorsText)
{
    QGuiApplication::clipboard()->clear();
    QLineEdit* editor = qobject_cast<QLineEdit*>(TypeName(0, QStringLiteral("abc")));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::qWait(20);
    // The same editor stays open: the copy and paste keys reached it and no command ended it.
    EXPECT_EQ(grid->GetTextEditor(), editor);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(editor->text(), QStringLiteral("abcabc"));
    // Copy and paste inside the editor add no undo step.
    EXPECT_TRUE(Doc()->m_undo.records.empty());
}

TEST_F(FrameKeysTest, SaveKeyInATimePickerCommitsItThenSaves)
{
    // Row 2, column 5 is member 0's time cell; Space opens a time picker there.
    grid->SetCurrentCell(2, 5);
    QTest::keyClick(grid, Qt::Key_Space);
    QDateTimeEdit* picker = grid->GetTimeEditor();
    ASSERT_TRUE(picker->isVisible());
    picker->setTime(QTime(7, 8, 9));
    QTest::keyClick(picker, Qt::Key_S, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_FALSE(picker->isVisible());
    const DateTimeStamp& stored = Doc()->m_current.members[0].time;
    EXPECT_EQ(stored.hour, 7);
    EXPECT_EQ(stored.second, 9);
    // Hour and second are checked in memory and the minute in the file, so both the store and the
    // save are covered.
    EXPECT_EQ(FileData().members[0].time.minute, 8);
    EXPECT_FALSE(Doc()->IsModified());
}
