// Closing the main window, or the desktop session ending, while a cell
// editor of either table is open: what the editor holds (a time picked or
// typed text) is stored first, as its own undo step, as before a command,
// and the save question then asks about it.
// A picker left as it opened ends storing nothing and asks nothing.
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>

#include "activeframe.h"
#include "archive.h"
#include "commandfixture.h"
#include "datacompview.h"
#include "datafile.h"
#include "datalistview.h"
#include "gbk.h"
#include "gridctrl.h"
#include "sessionmanager.h"

namespace {

enum Table { POINT_TABLE, MEMBER_TABLE };
enum Editor { TIME_PICKER, DATE_PICKER, TEXT_EDITOR };

const QString kTyped = QStringLiteral("CLOSETEXT");

class CloseEditTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        ActivateFrame(frame);
    }

    // Three members of four points in the table mode, point 2 of member 1
    // current, unmodified, saved under close.trb.
    void Start()
    {
        Load(3, 4);
        Doc()->m_display.viewMode = VIEW_TABLE;
        Select(SEL_POINT, 1, 2);
        Doc()->SetPathName(Path().toStdString());
        Doc()->UpdateViews(nullptr, 0);
        QCoreApplication::processEvents();
    }

    // A new application and window after the last one closed.
    void Restart()
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app = std::make_unique<CCrevonAppShell>();
        ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
        frame = app->GetMainWnd();
        ActivateFrame(frame);
    }

    QString Path() const { return QDir::homePath() + QStringLiteral("/close.trb"); }

    CGridCtrl* Grid(Table table) const
    {
        return table == POINT_TABLE ? frame->GetPointView()->GetGridCtrl() : frame->GetCompView()->GetGridCtrl();
    }

    // The edited cell: point 2's row of the point table (测点号, 测试日期,
    // 测试时间), member 1's row of the member table (构件号, 建立日期, 建立时间).
    static int Row(Table table) { return table == POINT_TABLE ? 4 : 3; }
    static int Col(Table table, Editor editor)
    {
        const int cols[2][3] = {{4, 3, 1}, {5, 4, 1}};
        return cols[table][editor];
    }

    // Opens the cell's editor with Space, as a user does.
    QWidget* Open(Table table, Editor editor)
    {
        CGridCtrl* grid = Grid(table);
        grid->SetCurrentCell(Row(table), Col(table, editor));
        QTest::keyClick(grid, Qt::Key_Space);
        QWidget* opened = editor == TIME_PICKER   ? static_cast<QWidget*>(grid->GetTimeEditor())
                          : editor == DATE_PICKER ? static_cast<QWidget*>(grid->GetDateEditor())
                                                  : static_cast<QWidget*>(grid->GetTextEditor());
        EXPECT_TRUE(opened && opened->isVisible());
        return opened;
    }

    // The edited record's time and name (member 1, or point 2 of it).
    const DateTimeStamp& Stamp(Table table, const DataSet& set) const
    {
        const MemberRecord& member = set.members[1];
        return table == POINT_TABLE ? member.points[2].time : member.time;
    }
    static QString Name(Table table, const DataSet& set)
    {
        const MemberRecord& member = set.members[1];
        return GbkToQString(table == POINT_TABLE ? member.points[2].number : member.name);
    }

    DataSet SavedSet() const
    {
        DataSet set;
        CArchive ar(Path().toStdString().c_str(), CArchive::load);
        EXPECT_TRUE(ar.IsOpen());
        EXPECT_TRUE(CDataFileIO::ReadDataSet(ar, set));
        return set;
    }
};

bool SameStamp(const DateTimeStamp& a, const DateTimeStamp& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

}  // namespace

TEST_F(CloseEditTest, AnOpenEditorIsStoredBeforeTheSaveQuestion)
{
    // A time picked and typed text wait in their editors until something
    // ends them; a date picker stores each change at once and closes, so
    // closing finds no date waiting.
    for (Table table : {POINT_TABLE, MEMBER_TABLE}) {
        for (Editor editor : {TIME_PICKER, TEXT_EDITOR}) {
            SCOPED_TRACE(std::string(table == POINT_TABLE ? "point table, " : "member table, ") +
                         (editor == TIME_PICKER ? "time" : "text"));
            Start();
            const DateTimeStamp before = Stamp(table, Doc()->m_current);
            const QString name = Name(table, Doc()->m_current);
            QWidget* opened = Open(table, editor);
            if (editor == TEXT_EDITOR) {
                auto* edit = static_cast<QLineEdit*>(opened);
                edit->selectAll();
                QTest::keyClicks(edit, kTyped);
            } else {
                QTest::keyClick(opened, Qt::Key_Up);  // the first field: the hour
                ASSERT_TRUE(opened->isVisible());
                ASSERT_EQ(Undos(), 0u);
            }

            // Cancelled, the window stays: the edit is stored as its own
            // step, and the editor has ended.
            messages.clear();
            answers = {IDCANCEL};
            EXPECT_FALSE(frame->close());
            ASSERT_EQ(app->GetMainWnd(), frame);
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0], QStringLiteral("是否保存对 %1 的更改？").arg(QDir::toNativeSeparators(Path())));
            EXPECT_FALSE(opened->isVisible());
            EXPECT_EQ(Undos(), 1u);
            const DateTimeStamp changed = Stamp(table, Doc()->m_current);
            if (editor == TEXT_EDITOR) {
                EXPECT_EQ(Name(table, Doc()->m_current), kTyped);
            } else {
                EXPECT_EQ(changed.hour, (before.hour + 1) % 24);
            }
            EXPECT_TRUE(Send(ID_EDIT_UNDO));
            EXPECT_TRUE(SameStamp(Stamp(table, Doc()->m_current), before));
            EXPECT_EQ(Name(table, Doc()->m_current), name);
            EXPECT_TRUE(Send(ID_EDIT_REDO));

            // Answered yes, the file holds the edit and the window closes.
            messages.clear();
            answers = {IDYES};
            EXPECT_TRUE(frame->close());
            EXPECT_EQ(messages.size(), 1);
            const DataSet saved = SavedSet();
            ASSERT_EQ(saved.members.size(), 3u);
            EXPECT_TRUE(SameStamp(Stamp(table, saved), changed));
            EXPECT_EQ(Name(table, saved), editor == TEXT_EDITOR ? kTyped : name);

            EXPECT_EQ(app->GetMainWnd(), nullptr);
            Restart();
        }
    }
}

TEST_F(CloseEditTest, APickerLeftAsItOpenedStoresNothingAndAsksNothing)
{
    for (Table table : {POINT_TABLE, MEMBER_TABLE}) {
        for (Editor editor : {TIME_PICKER, DATE_PICKER}) {
            SCOPED_TRACE(std::string(table == POINT_TABLE ? "point table, " : "member table, ") +
                         (editor == TIME_PICKER ? "time" : "date"));
            Start();
            QWidget* opened = Open(table, editor);
            // The real close event, as the window's close button sends it:
            // the picker ends (hidden itself, not only with its window)
            // storing nothing, so the document is not modified, no question
            // comes and no file is written.
            messages.clear();
            answers = {IDCANCEL};
            QCloseEvent event;
            QApplication::sendEvent(frame, &event);
            EXPECT_TRUE(event.isAccepted());
            EXPECT_TRUE(opened->isHidden());
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_FALSE(QFile::exists(Path()));
            Restart();
        }
    }
}

namespace {

// Answers for the session manager and what the program asked of it.
class FakeSession : public SessionManagerPort {
public:
    explicit FakeSession(bool interaction) : m_interaction(interaction) {}
    bool allowsInteraction() override
    {
        asked = true;
        return m_interaction;
    }
    void cancel() override { cancelled = true; }
    void release() override { released = true; }

    bool asked = false, cancelled = false, released = false;

private:
    bool m_interaction;
};

}  // namespace

TEST_F(CloseEditTest, TheSessionsEndStoresAnOpenEditorAndAsksWhenItMay)
{
    enum Answer { NOT_ALLOWED, CANCEL, YES, NO };
    const char* const answerNames[] = {"not allowed", "取消", "是", "否"};
    const struct {
        Table table;
        Editor editor;
    } editors[] = {{POINT_TABLE, TIME_PICKER}, {MEMBER_TABLE, TEXT_EDITOR}};
    for (const auto& e : editors) {
        for (Answer answer : {NOT_ALLOWED, CANCEL, YES, NO}) {
            SCOPED_TRACE(testing::Message() << (e.table == POINT_TABLE ? "point table, " : "member table, ")
                                            << answerNames[answer]);
            QFile::remove(Path());
            Start();
            QWidget* opened = Open(e.table, e.editor);
            if (e.editor == TEXT_EDITOR) {
                auto* edit = static_cast<QLineEdit*>(opened);
                edit->selectAll();
                QTest::keyClicks(edit, kTyped);
            } else {
                QTest::keyClick(opened, Qt::Key_Up);
            }
            messages.clear();
            answers = {answer == CANCEL ? IDCANCEL : answer == YES ? IDYES : IDNO};
            FakeSession session(answer != NOT_ALLOWED);
            app->CommitData(session);

            // The editor's value is the document's own step in every case.
            EXPECT_FALSE(opened->isVisible());
            EXPECT_EQ(Undos(), 1u);
            EXPECT_TRUE(session.asked);
            EXPECT_EQ(messages.size(), answer == NOT_ALLOWED ? 0u : 1u);
            EXPECT_EQ(session.cancelled, answer == CANCEL);
            EXPECT_EQ(session.released, answer != NOT_ALLOWED);
            EXPECT_EQ(Doc()->IsModified(), answer != YES);
            if (answer == YES) {
                const DataSet saved = SavedSet();
                ASSERT_EQ(saved.members.size(), 3u);
                EXPECT_TRUE(SameStamp(Stamp(e.table, saved), Stamp(e.table, Doc()->m_current)));
                EXPECT_EQ(Name(e.table, saved), Name(e.table, Doc()->m_current));
            } else {
                EXPECT_FALSE(QFile::exists(Path()));
            }

            // The session's end then closes the window without asking
            // again, unless it was stopped.
            messages.clear();
            EXPECT_EQ(app->CloseForSessionEnd(), answer != CANCEL);
            EXPECT_TRUE(messages.isEmpty());
            if (answer == CANCEL) {
                EXPECT_EQ(app->GetMainWnd(), frame);
                answers = {IDNO};
                EXPECT_TRUE(frame->close());
                EXPECT_EQ(messages.size(), 1u);
            }
            EXPECT_EQ(app->GetMainWnd(), nullptr);
            Restart();
        }
    }
}

// The answer to one request to end the session holds for the data it was
// given for: when another program stops the session's end and the user
// goes on to change the data, the session's later end asks the save
// question again instead of closing the changed data without a word.
TEST_F(CloseEditTest, AnAnswerToTheSessionsEndLapsesOnceTheDataChange)
{
    enum Answer { NOT_ALLOWED, YES, NO };
    const char* const answerNames[] = {"not allowed", "是", "否"};
    // Text typed into a cell of the member table and stored with Enter.
    const auto type = [this](const QString& text) {
        auto* edit = static_cast<QLineEdit*>(Open(MEMBER_TABLE, TEXT_EDITOR));
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    for (Answer answer : {NOT_ALLOWED, YES, NO}) {
        SCOPED_TRACE(answerNames[answer]);
        QFile::remove(Path());
        Start();
        type(kTyped);
        ASSERT_EQ(Undos(), 1u);
        answers = {answer == YES ? IDYES : IDNO};
        FakeSession session(answer != NOT_ALLOWED);
        app->CommitData(session);
        ASSERT_FALSE(session.cancelled);

        // Another program stops the session's end; the data change.
        type(QStringLiteral("AFTER"));
        ASSERT_EQ(Undos(), 2u);
        ASSERT_TRUE(Doc()->IsModified());
        messages.clear();
        answers.clear();
        EXPECT_FALSE(app->CloseForSessionEnd());
        EXPECT_TRUE(messages.isEmpty());
        ASSERT_EQ(app->GetMainWnd(), frame);
        answers = {IDNO};
        EXPECT_TRUE(frame->close());
        EXPECT_EQ(messages, QStringList{QStringLiteral("是否保存对 %1 的更改？").arg(QDir::toNativeSeparators(Path()))});
        Restart();
    }
}
