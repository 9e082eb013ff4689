/*
 * Tests for CDlgBmpSet. The dialog's fields are filled the way the export command fills them, and
 * then OnInitDialog runs. OnInitDialog either writes the caller's values into a missing settings
 * file or replaces them with the values already stored there. The tests then check the control
 * states, the folder browse path, and what accept does with the folder and the file. The settings
 * file is 310 bytes: a 16-byte tag at offset 0, five 4-byte values at offset 30 (ruler, width
 * mark, width value, point info, target), and a NUL-ended folder at offset 50.
 */
#include "exportfixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "commandids.h"
#include "dialogbuilder.h"
#include "settingsfile.h"

namespace {

// Returns the control with that id cast to a button, or null when the control is not one.
QAbstractButton* Button(QWidget* d, int id)
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(d, id));
}
QLineEdit* FolderEdit(QWidget* d)
{
    return qobject_cast<QLineEdit*>(GetDlgItem(d, IDC_BMP_FOLDER));
}

// Reads the whole BMP settings file as the dialog left it, so tests can compare it byte for byte.
QByteArray SettingsBytes()
{
    return ExportTest::ReadAll(QString::fromStdString(GetSettingsFilePath(BMP_SETTINGS_NAME)));
}

}  // namespace

// Builds on ExportTest, which supplies folder, messages, answer, StoreSettings and the message and
// folder-dialog hooks used below.
class DlgBmpSetTest : public ExportTest {
protected:
    // A dialog filled as the command fills it, opened (not yet run).
    std::unique_ptr<CDlgBmpSet> Open(int target = TARGET_WORD, const QString& dir = QString())
    {
        auto d = std::make_unique<CDlgBmpSet>();
        d->m_bRuler = 1;
        d->m_bWidthMark = 0;
        d->m_bWidthValue = 1;
        d->m_bPointInfo = 0;
        d->m_nTarget = target;
        d->m_strFolder = dir;
        // OnInitDialog reads or writes the settings file and sets the controls. The fields must be
        // assigned before this call, because their values are what get written when no file
        // exists.
        d->OnInitDialog();
        return d;
    }
};

TEST_F(DlgBmpSetTest, MissingFileIsWrittenWithTheCallersValues)
{
    auto d = Open(TARGET_IMAGE_FILES, folder);
    // The expected file is assembled field by field. Tag at 0, then ruler=1 at 30, width mark=0 at
    // 34, width value=1 at 38, point info=0 at 42, and the target at 46 stored as 0 for the files
    // target. Everything else stays zero.
    QByteArray expected(310, '\0');
    expected.replace(0, 16, "QEL_TRB1_BMP_001");
    const char values[20] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.replace(30, 20, QByteArray(values, 20));
    expected.replace(50, folder.toUtf8().size(), folder.toUtf8());
    EXPECT_EQ(SettingsBytes(), expected);
    EXPECT_TRUE(Button(d.get(), IDC_BMP_RULER)->isChecked());
    EXPECT_FALSE(Button(d.get(), IDC_BMP_WIDTH_MARK)->isChecked());
    EXPECT_TRUE(Button(d.get(), IDC_BMP_WIDTH_VALUE)->isChecked());
    EXPECT_TRUE(Button(d.get(), IDC_BMP_TARGET_FILES)->isChecked());
    EXPECT_EQ(FolderEdit(d.get())->text(), folder);
}

TEST_F(DlgBmpSetTest, FileValuesReplaceTheCallersAndAVanishedFolderBecomesHome)
{
    // Stored values: the files target, the test folder, and flags 0,1,0,1. The dialog must show
    // these rather than Open's 1,0,1,0, Word target and /elsewhere.
    StoreSettings(TARGET_IMAGE_FILES, folder, 0, 1, 0, 1);
    auto d = Open(TARGET_WORD, QStringLiteral("/elsewhere"));
    EXPECT_FALSE(Button(d.get(), IDC_BMP_RULER)->isChecked());
    EXPECT_TRUE(Button(d.get(), IDC_BMP_WIDTH_MARK)->isChecked());
    EXPECT_FALSE(Button(d.get(), IDC_BMP_WIDTH_VALUE)->isChecked());
    EXPECT_TRUE(Button(d.get(), IDC_BMP_POINT_INFO)->isChecked());
    EXPECT_TRUE(Button(d.get(), IDC_BMP_TARGET_FILES)->isChecked());
    EXPECT_EQ(FolderEdit(d.get())->text(), folder);

    // A stored folder that no longer exists is shown as the home directory.
    StoreSettings(TARGET_IMAGE_FILES, folder + "/gone");
    d = Open();
    EXPECT_EQ(FolderEdit(d.get())->text(), QDir::homePath());
}

TEST_F(DlgBmpSetTest, DamagedFileReadsAsFlagsAndTargetZero)
{
    QByteArray bytes(310, '\0');
    bytes.replace(0, 16, "QEL_TRB1_BMP_001");
    // Trace: ruler 5 reads as 1, width mark 0 stays 0, width value 0xFFFFFFFF reads as 1, and
    // target 9 falls back to 0, the files target.
    const char values[20] = {5, 0, 0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0, 0, 0, 0, 9, 0, 0, 0};
    bytes.replace(30, 20, QByteArray(values, 20));
    bytes.replace(50, 260, QByteArray(260, 'z'));  // no NUL
    QFile f(QString::fromStdString(GetSettingsFilePath(BMP_SETTINGS_NAME)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    auto d = Open();
    EXPECT_EQ(d->m_bRuler, 1);
    EXPECT_EQ(d->m_bWidthValue, 1);
    EXPECT_EQ(d->m_bWidthMark, 0);
    EXPECT_EQ(d->m_nTarget, TARGET_IMAGE_FILES);
    EXPECT_EQ(FolderEdit(d.get())->text(), QDir::homePath());  // 259 'z's name no folder
}

TEST_F(DlgBmpSetTest, WordTargetDisablesTheFolderControls)
{
    auto d = Open(TARGET_WORD, folder);
    // With the Word target, the folder edit and browse button start disabled.
    EXPECT_FALSE(GetDlgItem(d.get(), IDC_BMP_FOLDER)->isEnabled());
    EXPECT_FALSE(GetDlgItem(d.get(), IDC_BMP_BROWSE)->isEnabled());
    d->show();
    // Choosing the files target enables both controls and writes the choice straight into
    // m_nTarget. Choosing Word again disables them.
    QTest::mouseClick(Button(d.get(), IDC_BMP_TARGET_FILES), Qt::LeftButton);
    EXPECT_TRUE(GetDlgItem(d.get(), IDC_BMP_FOLDER)->isEnabled());
    EXPECT_TRUE(GetDlgItem(d.get(), IDC_BMP_BROWSE)->isEnabled());
    EXPECT_EQ(d->m_nTarget, TARGET_IMAGE_FILES);
    QTest::mouseClick(Button(d.get(), IDC_BMP_TARGET_WORD), Qt::LeftButton);
    EXPECT_FALSE(GetDlgItem(d.get(), IDC_BMP_BROWSE)->isEnabled());
}

TEST_F(DlgBmpSetTest, BrowseReplacesOnlyTheFolderAndReportsBadChoices)
{
    auto d = Open(TARGET_IMAGE_FILES, folder);
    d->show();
    QAbstractButton* ruler = Button(d.get(), IDC_BMP_RULER);
    // The click is made 5 pixels from the left edge at mid-height, not at the centre. The
    // assertion that follows confirms the box is now clear.
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(5, ruler->height() / 2));  // untick
    ASSERT_FALSE(ruler->isChecked());
    QString title;
    QUrl next = QUrl::fromLocalFile(QDir::homePath());
    // The hook stands in for the folder picker: it records the title it was given and returns
    // whatever URL next holds at that moment.
    SetFolderDialogHook([&](QWidget*, const QString& t) {
        title = t;
        return next;
    });
    auto browse = [&] { QTest::mouseClick(Button(d.get(), IDC_BMP_BROWSE), Qt::LeftButton); };
    browse();
    EXPECT_EQ(title, "请选择保存路径...");
    EXPECT_EQ(FolderEdit(d.get())->text(), QDir::homePath());
    // The ruler is still clear after browsing, so browsing writes only the folder edit and does
    // not reset the other controls from the dialog's fields.
    EXPECT_FALSE(Button(d.get(), IDC_BMP_RULER)->isChecked());

    next = QUrl();  // cancelled
    browse();
    EXPECT_EQ(FolderEdit(d.get())->text(), QDir::homePath());
    next = QUrl(QStringLiteral("sftp://host/dir"));  // not a local folder: the current directory
    browse();
    EXPECT_EQ(FolderEdit(d.get())->text(), QDir::currentPath());
    next = QUrl(QStringLiteral("file:"));  // an empty local path
    FolderEdit(d.get())->setText(folder);
    browse();
    EXPECT_EQ(FolderEdit(d.get())->text(), folder);
    // Only the sftp URL and the empty local path raise messages, one each and in that order. A
    // cancel raises none.
    EXPECT_EQ(messages, (QStringList{"不能得到所选的文件夹！", "打开文件夹失败！"}));
}

TEST_F(DlgBmpSetTest, OkCreatesAMissingFolderAndStoresTheChoices)
{
    auto d = Open(TARGET_IMAGE_FILES, folder);
    const QString made = folder + "/new";
    FolderEdit(d.get())->setText(made);
    // The folder is one level below an existing folder, so accept can create it, close with
    // Accepted, and store it at offset 50 followed by a NUL.
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(SettingsBytes().mid(50, made.toUtf8().size() + 1), made.toUtf8() + QByteArray(1, '\0'));
}

TEST_F(DlgBmpSetTest, BadFolderAsksAndOnlyYesReturnsToTheDialog)
{
    const QString bad = folder + "/a/b";  // two levels: one mkdir cannot make it
    for (const int reply : {IDYES, IDNO, IDCANCEL}) {
        // Each reply gets a fresh dialog, and the settings bytes are captured first so the test
        // can show that a refused folder writes nothing.
        auto d = Open(TARGET_IMAGE_FILES, folder);
        const QByteArray before = SettingsBytes();
        d->show();
        FolderEdit(d.get())->setText(bad);
        messages.clear();
        answer = reply;
        d->accept();
        EXPECT_EQ(messages, QStringList{"路径设置设置有误，是否重新设置？"});
        // Only IDYES keeps the dialog open for another try. IDNO and IDCANCEL close it as
        // Rejected, and in every case the file and the folders stay untouched.
        EXPECT_EQ(d->isVisible(), reply == IDYES) << reply;
        if (reply != IDYES) {
            EXPECT_EQ(d->result(), QDialog::Rejected);
        }
        EXPECT_EQ(SettingsBytes(), before);
        EXPECT_FALSE(QFileInfo(bad).exists());
    }
    // The Word target does not look at the folder.
    auto d = Open(TARGET_WORD, bad);
    messages.clear();
    d->accept();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}
