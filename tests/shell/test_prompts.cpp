// Open, append, New, the save prompt and question, recent files, driven
// through the real file dialogs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>

#include "archive.h"
#include "commandactions.h"
#include "commandids.h"
#include "datafile.h"
#include "gbk.h"
#include "shellfixture.h"

// Each test starts with three sample files in the home directory: a.trb, b.trb and c.trb, holding
// 2, 3 and 1 members.
class PromptTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dir = QDir::homePath();
        a = Sample(QStringLiteral("a.trb"), 2, 1);
        b = Sample(QStringLiteral("b.trb"), 3, 2);
        c = Sample(QStringLiteral("c.trb"), 1, 3);
        // InitInstance runs after the sample files are written, so every test starts from a
        // running shell whose document is empty.
        ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
    }

    // AnswerFileDialog queues the answer before OnFileOpen shows the dialog: the typed names,
    // whether the option box is ticked, and whether OK is pressed (the last flag; false cancels).
    void Open(const QString& typed, bool append)
    {
        AnswerFileDialog(dir, typed, append, true);
        app->OnFileOpen();
    }

    QString dir, a, b, c;
};

TEST_F(PromptTest, OpenOneFileReplacesTheData)
{
    bool optionText = false;
    // The callback looks at the dialog before it is answered, here to read the label of the append
    // option.
    AnswerFileDialog(dir, QStringLiteral("a.trb"), false, true, [&](CDlgFile* dlg) {
        optionText = dlg->GetOptionButton()->text() == QStringLiteral("以追加方式打开");
    });
    app->OnFileOpen();
    EXPECT_TRUE(optionText);
    EXPECT_EQ(DocPath(), a);
    EXPECT_EQ(Members(), 2);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(app->GetMainWnd()->windowTitle(), QStringLiteral("a.trb - KelvaneV1.0"));
}

TEST_F(PromptTest, SeveralFilesWithoutOptionAppendAllButTheFirst)
{
    // Appending the third file to data changed by the second asks first,
    // as every open of a modified document does.
    answers = {IDNO};
    // Several quoted names open the first file and append the rest. Only the append of c asks to
    // save, because appending b has already modified a's data; IDNO declines the save.
    Open(QStringLiteral("\"a.trb\" \"b.trb\" \"c.trb\""), false);
    EXPECT_EQ(messages, QStringList{QStringLiteral("是否保存对 %1 的更改？").arg(a)});
    EXPECT_EQ(Members(), 2 + 3 + 1);
    EXPECT_EQ(DocPath(), a);
    EXPECT_TRUE(Doc()->IsModified());
    // Appending through a multi-file selection leaves the append flag untouched; only the option
    // box sets it.
    EXPECT_EQ(app->m_bAppendOnOpen, 0);
}

TEST_F(PromptTest, AppendKeepsThePathOfTheOpenFile)
{
    Open(QStringLiteral("a.trb"), false);
    bool shownTicked = true;
    AnswerFileDialog(dir, QStringLiteral("b.trb"), true, true,
                     [&](CDlgFile* dlg) { shownTicked = dlg->GetOptionButton()->isChecked(); });
    app->OnFileOpen();
    // After an ordinary open the box starts unticked, and accepting it ticked sets m_bAppendOnOpen
    // to 1.
    EXPECT_FALSE(shownTicked);
    EXPECT_EQ(app->m_bAppendOnOpen, 1);
    EXPECT_EQ(Members(), 5);
    EXPECT_EQ(DocPath(), a);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(app->GetMainWnd()->windowTitle(), QStringLiteral("a.trb - KelvaneV1.0"));

    // The next open dialog shows the choice; a recent-file open appends too
    // and keeps the path as well.
    AnswerFileDialog(dir, QStringLiteral("c.trb"), true, false,
                     [&](CDlgFile* dlg) { shownTicked = dlg->GetOptionButton()->isChecked(); });
    app->OnFileOpen();
    // Even a cancelled dialog (last flag false) shows the box ticked from the stored flag.
    EXPECT_TRUE(shownTicked);
    answers = {IDNO};  // the framework's save question before the open
    // OpenDocumentFile follows m_bAppendOnOpen as well: c's one member is appended, 5 + 1 = 6, and
    // the path stays a.
    ASSERT_NE(app->OpenDocumentFile(c), nullptr);
    EXPECT_EQ(Members(), 6);
    EXPECT_EQ(DocPath(), a);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(PromptTest, ReopeningTheOpenFileReloadsItAfterTheSaveQuestion)
{
    Open(QStringLiteral("a.trb"), false);
    Doc()->m_current.members[0].name[0] = 'Z';
    Doc()->SetModifiedFlag(true);
    // The file's bytes are kept so the test can show later that answering No wrote nothing.
    const QByteArray before = FileBytes(a);

    // Cancelled: the changed data stay.
    answers = {IDCANCEL};
    // Cancel on the save question returns null, and the edited name and the modified flag remain.
    EXPECT_EQ(app->OpenDocumentFile(a), nullptr);
    EXPECT_EQ(Doc()->m_current.members[0].name[0], 'Z');
    EXPECT_TRUE(Doc()->IsModified());

    // Not saved: the file's data come back, through the open dialog as well.
    answers = {IDNO};
    Open(QStringLiteral("a.trb"), false);
    // There are two questions because messages are not cleared: the first is the cancelled one
    // above, the second comes from this open.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("是否保存对 %1 的更改？").arg(a),
                                     QStringLiteral("是否保存对 %1 的更改？").arg(a)}));
    EXPECT_NE(Doc()->m_current.members[0].name[0], 'Z');
    EXPECT_EQ(Members(), 2);
    EXPECT_EQ(DocPath(), a);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(FileBytes(a), before);
}

TEST_F(PromptTest, AllFilesTypeShowsNamesWithoutADot)
{
    QFile plain(dir + QStringLiteral("/notes"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    bool shown = false;
    AnswerFileDialog(dir, QString(), false, false, [&](CDlgFile* dlg) {
        // setDirectory makes the file-system model list the home directory, where the plain file
        // was just created.
        dlg->setDirectory(dir);
        auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* model = dlg->findChild<QFileSystemModel*>();
        ASSERT_TRUE(types && model);
        ASSERT_EQ(types->count(), 2);
        EXPECT_EQ(types->itemText(1), QStringLiteral("所有文件(*.*)"));
        types->setCurrentIndex(1);
        // setCurrentIndex alone emits neither activated nor textActivated, so both are emitted by
        // hand, as a user's choice of file type would emit them.
        emit types->activated(1);
        emit types->textActivated(types->itemText(1));
        const QModelIndex root = model->index(dir);
        // QFileSystemModel fills its rows asynchronously, so QTRY_VERIFY keeps polling until the
        // directory's entries appear.
        QTRY_VERIFY(model->rowCount(root) > 0);
        for (int row = 0; row < model->rowCount(root); ++row)
            shown = shown || model->fileName(model->index(row, 0, root)) == QStringLiteral("notes");
    });
    // The dialog is answered with an empty name and cancelled (last flag false), so nothing opens.
    app->OnFileOpen();
    EXPECT_TRUE(shown);
}

TEST_F(PromptTest, AppendToNewDocumentTakesTheFilesPath)
{
    // An append with no file open yet adopts the appended file's path, but the document still
    // counts as modified.
    Open(QStringLiteral("b.trb"), true);
    EXPECT_EQ(Members(), 3);
    EXPECT_EQ(DocPath(), b);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(PromptTest, FailedOrCancelledFirstOpenAppendsNothing)
{
    Open(QStringLiteral("a.trb"), false);
    QFile bad(dir + QStringLiteral("/bad.trb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(100, 'x'));
    bad.close();

    // When the first file fails, the load stops there: b.trb is not appended, and a's data and
    // path stay.
    Open(QStringLiteral("\"bad.trb\" \"b.trb\""), false);
    EXPECT_TRUE(messages.contains(QStringLiteral("数据信息错误！")));
    EXPECT_EQ(Members(), 2);
    EXPECT_EQ(DocPath(), a);

    // Modified data, save question cancelled: nothing opens or appends.
    app->OnFileNew();
    ASSERT_TRUE(Doc()->IsModified());
    const int before = Members();
    messages.clear();
    answers = {IDCANCEL};
    Open(QStringLiteral("\"a.trb\" \"b.trb\""), false);
    // Only the save question is shown; after the cancel no file is read.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Members(), before);
}

TEST_F(PromptTest, DamagedFileLoadsAndSaysSoOnOpenAndAppend)
{
    // b.trb: 3 members of one point without image; cut inside the second
    // member's record.
    QByteArray bytes = FileBytes(b);
    // The assertion makes sure the file is longer than the cut length, so truncate really cuts the
    // record short.
    ASSERT_GT(bytes.size(), 28 + 318 + 170 + 100);
    bytes.truncate(28 + 318 + 170 + 100);
    const QString cut = dir + QStringLiteral("/cut.trb");
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    Open(QStringLiteral("cut.trb"), false);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据信息错误！")});
    EXPECT_EQ(DocPath(), cut);
    // The damaged file still loads its three members and takes its path; only the error message
    // marks the damage, and the document is not modified.
    EXPECT_EQ(Members(), 3);
    EXPECT_FALSE(Doc()->IsModified());

    messages.clear();
    Open(QStringLiteral("cut.trb"), true);
    EXPECT_EQ(messages, QStringList{QStringLiteral("数据信息错误！")});
    // Appending the same damaged file adds its three members again (3 + 3) and marks the document
    // modified.
    EXPECT_EQ(Members(), 6);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(PromptTest, NewAsksToSaveThenHoldsOneNewMember)
{
    Open(QStringLiteral("\"a.trb\" \"b.trb\""), false);
    ASSERT_TRUE(Doc()->IsModified());
    answers = {IDNO};
    // New sent by command id goes through the same save question as an open does, here declined
    // with No.
    app->GetMainWnd()->SendCommand(ID_FILE_NEW);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("是否保存对 %1 的更改？").arg(a));
    EXPECT_EQ(Members(), 1);
    EXPECT_EQ(GbkToQString(Doc()->m_current.members[0].name), QStringLiteral("新构件"));
    EXPECT_EQ(Doc()->m_current.members[0].kind, KIND_DETECTION);
    // New resets the baseline to one member and clears the undo history, yet it leaves the
    // document modified and without a path.
    EXPECT_EQ(Doc()->m_baseline.memberCount, 1);
    EXPECT_TRUE(Doc()->m_undo.records.empty());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(DocPath().isEmpty());
    EXPECT_EQ(app->GetMainWnd()->windowTitle(), QStringLiteral("缝宽数据 - KelvaneV1.0"));
    EXPECT_EQ(Doc()->m_selection.kind, SEL_MEMBER);
}

TEST_F(PromptTest, NewOrAppendedDataStayUnsavedThroughLaterEdits)
{
    // A saved document whose clean state lies two undo steps deep; after New
    // or an append, two edits must not make the data read as saved.
    const auto editTwice = [this] {
        for (int i = 0; i < 2; ++i)
            CCrevonAppCore::PushEdit(Doc()->m_undo, EditRecord());
    };
    for (const bool append : {false, true}) {
        Open(QStringLiteral("a.trb"), false);
        editTwice();
        Doc()->SetModifiedFlag(false);
        if (append)
            Open(QStringLiteral("b.trb"), true);
        else
            app->OnFileNew();
        // After New or an append the undo history is empty again.
        ASSERT_TRUE(Doc()->m_undo.records.empty()) << append;
        editTwice();
        // Two edits on the emptied history must not land back on the saved point that lay two
        // steps deep in the old history.
        EXPECT_TRUE(Doc()->IsModified()) << append;
        // The append flag is reset for the next round, and IDNO answers the save question that the
        // next open of the now-modified document asks.
        app->m_bAppendOnOpen = 0;
        answers = {IDNO};
    }
}

TEST_F(PromptTest, SavePromptChoiceCountsOnlyForASaveThatGoesAhead)
{
    Open(QStringLiteral("a.trb"), false);
    app->m_bSaveCheckedOnly = 1;

    // Ticked, then cancelled: the flag stays.
    std::string name = "x.trb";
    AnswerFileDialog(dir, QStringLiteral("x.trb"), true, false);
    // A cancelled dialog returns false and leaves the flag at 1 even though the box was ticked;
    // the flag only changes when the save goes ahead.
    EXPECT_FALSE(app->DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, false));
    EXPECT_EQ(app->m_bSaveCheckedOnly, 1);

    // Unticked, OK: the flag follows; the default extension is added.
    AnswerFileDialog(dir, QStringLiteral("x"), false, true, [](CDlgFile* dlg) {
        EXPECT_EQ(dlg->GetOptionButton()->text(), QStringLiteral("只保存勾选部分"));
        EXPECT_FALSE(dlg->GetOptionButton()->isChecked());
    });
    EXPECT_TRUE(app->DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, false));
    EXPECT_EQ(app->m_bSaveCheckedOnly, 0);
    // The typed "x" comes back as a full path in the dialog's directory with the default .trb
    // extension added.
    EXPECT_EQ(QString::fromStdString(name), dir + QStringLiteral("/x.trb"));

    // An existing file: our own question; No saves nothing.
    const QByteArray before = FileBytes(b);
    answers = {IDNO};
    AnswerFileDialog(dir, QStringLiteral("b.trb"), true, true);
    // For an existing file the shell asks its own replace question; No returns false, the flag
    // stays 0 despite the ticked box, and b.trb is unchanged.
    EXPECT_FALSE(app->DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("%1 已存在。\n要替换它吗？").arg(b));
    EXPECT_EQ(app->m_bSaveCheckedOnly, 0);
    EXPECT_EQ(FileBytes(b), before);
}

TEST_F(PromptTest, SaveAsTickedOnlyThenSaveKeepsTheChoice)
{
    Open(QStringLiteral("b.trb"), false);
    // Untick every member but the first.
    for (int i = 1; i < Members(); ++i)
        Doc()->m_current.members[size_t(i)].ticked = 0;
    Doc()->m_current.members[0].ticked = 1;
    Doc()->m_current.members[0].points[0].ticked = 1;
    AnswerFileDialog(dir, QStringLiteral("ticked.trb"), true, true);
    // Save As with the box ticked sets the flag, stores only the ticked part, and moves the
    // document's path and the first recent-file entry to the new file.
    EXPECT_TRUE(app->GetMainWnd()->SendCommand(ID_FILE_SAVE_AS));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(app->m_bSaveCheckedOnly, 1);
    const QString saved = dir + QStringLiteral("/ticked.trb");
    EXPECT_EQ(DocPath(), saved);
    EXPECT_EQ(app->GetRecentFileList().GetEntries().first(), saved);

    CCrevonAppShell other;
    // The hook answers every message box with OK, so the second shell opens the saved file without
    // stopping on a question.
    SetMessageBoxHook([](const QString&, unsigned) { return IDOK; });
    ASSERT_NE(other.OpenDocumentFileBase(saved), nullptr);
    EXPECT_EQ(other.GetDocument()->m_current.memberCount, 1);
}

namespace {

// Every member and point ticked, then member `member` and the points of
// member `pointsOf` unticked.
void TickAllBut(DataSet& set, size_t member, size_t pointsOf)
{
    // For example, TickAllBut(set, 1, 1) on two members unticks member 1 together with all its
    // points; an index past the end unticks nothing.
    for (size_t m = 0; m < set.members.size(); ++m) {
        MemberRecord& record = set.members[m];
        record.ticked = m != member;
        for (PointRecord& point : record.points)
            point.ticked = m != pointsOf;
    }
}

// The members of the file's current data set and their point counts.
std::vector<int> StoredPoints(const QString& path)
{
    DataSet set;
    CArchive ar(path.toStdString().c_str(), CArchive::load);
    // This is an EXPECT, not an ASSERT, so a failed read still returns the counts of whatever was
    // read, possibly none.
    EXPECT_TRUE(ar.IsOpen() && CDataFileIO::ReadDataSet(ar, set)) << path.toStdString();
    std::vector<int> points;
    for (const MemberRecord& member : set.members)
        points.push_back(static_cast<int>(member.points.size()));
    return points;
}

}  // namespace

TEST_F(PromptTest, TickedOnlyChoiceHoldsForTheDataItWasMadeFor)
{
    // a.trb saved as ticked.trb with only its ticked part; then b.trb (three
    // members of one point) comes in, a tick changes and Ctrl+S saves.
    enum How { DIALOG, RECENT_FILE, APPEND };
    for (const How how : {DIALOG, RECENT_FILE, APPEND}) {
        SCOPED_TRACE(how == DIALOG ? "open dialog" : how == RECENT_FILE ? "recent file" : "append");
        app->m_bAppendOnOpen = 0;
        // b3.trb is written fresh in every round, and ticked.trb is removed so that the first Save
        // As finds no file and asks no replace question.
        const QString b3 = Sample(QStringLiteral("b3.trb"), 3, 2);
        const QString ticked = dir + QStringLiteral("/ticked.trb");
        QFile::remove(ticked);
        Open(QStringLiteral("a.trb"), false);
        TickAllBut(Doc()->m_current, 1, 1);
        AnswerFileDialog(dir, QStringLiteral("ticked.trb"), true, true);
        ASSERT_TRUE(app->GetMainWnd()->SendCommand(ID_FILE_SAVE_AS));
        // Of a's two members, member 1 is unticked, so the file holds member 0 with its one point.
        ASSERT_EQ(StoredPoints(ticked), std::vector<int>{1});

        if (how == DIALOG)
            Open(QStringLiteral("b3.trb"), false);
        else if (how == RECENT_FILE)
            ASSERT_NE(app->OpenDocumentFile(b3), nullptr);
        else
            Open(QStringLiteral("b3.trb"), true);
        // Member 0 is unticked, and so are the points of member 2.
        TickAllBut(Doc()->m_current, 0, 2);
        Doc()->SetModifiedFlag(true);
        messages.clear();
        ASSERT_TRUE(app->GetMainWnd()->SendCommand(ID_FILE_SAVE));
        // Ctrl+S asks nothing; the save uses the choice made for the document's data.
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

        if (how == APPEND) {
            // The same document: its file still takes only the ticked part
            // (of a.trb's two members and b3.trb's three, all but the first,
            // the third without its point).
            EXPECT_EQ(DocPath(), ticked);
            // After the append the document holds a's 2 and b3's 3 members, indexes 0 to 4.
            // Unticking member 0 and the points of member 2 (b3's first) leaves members 1 to 4
            // with points 1, 0, 1, 1.
            EXPECT_EQ(StoredPoints(ticked), (std::vector<int>{1, 0, 1, 1}));
        } else {
            EXPECT_EQ(DocPath(), b3);
            // The open replaced the document, so the ticked-only choice no longer applies: b3 is
            // saved whole, unticked member 0 included, as three members of one point each.
            EXPECT_EQ(StoredPoints(b3), (std::vector<int>{1, 1, 1}));
        }
    }
    app->m_bSaveCheckedOnly = 1;
    // New clears the ticked-only choice.
    app->OnFileNew();
    EXPECT_EQ(app->m_bSaveCheckedOnly, 0);
}

TEST_F(PromptTest, RecentFilesFollowOpensAndOpenFromTheMenu)
{
    Open(QStringLiteral("a.trb"), false);
    Open(QStringLiteral("b.trb"), false);
    Open(QStringLiteral("c.trb"), false);
    // The list puts the newest open first.
    EXPECT_EQ(app->GetRecentFileList().GetEntries(), (QStringList{c, b, a}));

    CMainFrame* frame = app->GetMainWnd();
    CCommandActions& actions = frame->GetCommandActions();
    // UpdateActions refreshes the text and visibility of the four recent-file actions; with three
    // entries the fourth is hidden.
    actions.UpdateActions({actions.Action(ID_FILE_MRU_FILE1), actions.Action(ID_FILE_MRU_FILE1 + 1),
                           actions.Action(ID_FILE_MRU_FILE1 + 2), actions.Action(ID_FILE_MRU_FILE1 + 3)});
    // Each action's text is an "&n " mnemonic followed by the full path.
    EXPECT_EQ(actions.Action(ID_FILE_MRU_FILE1)->text(), QStringLiteral("&1 ") + c);
    EXPECT_EQ(actions.Action(ID_FILE_MRU_FILE1 + 2)->text(), QStringLiteral("&3 ") + a);
    EXPECT_FALSE(actions.Action(ID_FILE_MRU_FILE1 + 3)->isVisible());

    EXPECT_TRUE(frame->SendCommand(ID_FILE_MRU_FILE1 + 2));
    EXPECT_EQ(DocPath(), a);
    // Opening an entry from the menu moves it to the front of the list.
    EXPECT_EQ(app->GetRecentFileList().GetEntries(), (QStringList{a, c, b}));

    // A cancelled save question keeps the entry; a file that has gone
    // leaves the list.
    Doc()->SetModifiedFlag(true);
    answers = {IDCANCEL};
    // The command counts as handled even when the save question is cancelled; the list keeps its
    // order.
    EXPECT_TRUE(frame->SendCommand(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(app->GetRecentFileList().GetEntries(), (QStringList{a, c, b}));
    Doc()->SetModifiedFlag(false);
    QFile::remove(b);
    // The third entry is now b, whose file has been removed; the failed open drops it from the
    // list.
    EXPECT_TRUE(frame->SendCommand(ID_FILE_MRU_FILE1 + 2));
    EXPECT_EQ(app->GetRecentFileList().GetEntries(), (QStringList{a, c}));

    // ExitInstance writes the list, and a fresh CRecentFileList reads the same two entries back.
    app->ExitInstance();
    CRecentFileList stored;
    stored.ReadList();
    EXPECT_EQ(stored.GetEntries(), (QStringList{a, c}));
}

TEST_F(PromptTest, CloseAsksToSaveAModifiedDocument)
{
    app->OnFileNew();
    CMainFrame* frame = app->GetMainWnd();
    answers = {IDCANCEL};
    // With Cancel answered, close is refused and the main window stays.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(app->GetMainWnd(), frame);
    answers = {IDNO};
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    // There are two messages: one save question for each close attempt.
    EXPECT_EQ(messages.size(), 2);
}
