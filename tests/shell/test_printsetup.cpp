// The print-setup command: the stored paper becomes the default before the
// dialog, and after OK the file takes the paper and orientation chosen.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "commandfixture.h"
#include "dlgprintpage.h"
#include "dlgprintset.h"
#include "printdlgids.h"
#include "printerdefaults.h"
#include "printsettings.h"

namespace {

// Each test in this fixture sends the print-setup command and works the modal CDlgPrintSet from a
// callback that runs while the command's dialog is open.
class PrintSetupCommand : public CommandTest {
protected:
    // Runs 57606; `drive` works the dialog while it is open.
    void RunSetup(const std::function<void(CDlgPrintSet&)>& drive)
    {
        // `seen` proves the callback ran at all; the callback captures it and `drive` by
        // reference, which holds because Send only returns after the modal dialog has closed.
        bool seen = false;
        // A zero-delay single shot fires only once the dialog's own event loop is running, so
        // activeModalWidget is the dialog by then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgPrintSet*>(QApplication::activeModalWidget());
            // An assertion inside the lambda returns only from the lambda; `drive` is then
            // skipped, and `seen` stays false, so the check after Send fails as well.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            drive(*dialog);
        });
        EXPECT_TRUE(Send(ID_FILE_PRINT_SETUP));
        EXPECT_TRUE(seen);
    }

    static void SelectPaper(CDlgPrintSet& dialog, const char* name)
    {
        // findText matches the shown entry text exactly; a name that is not listed gives -1, and
        // the assertion leaves the helper before any index is set.
        const int index = dialog.m_paperList->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0) << name;
        dialog.m_paperList->setCurrentIndex(index);
    }
};

}  // namespace

TEST_F(PrintSetupCommand, EnabledWithoutMembers)
{
    // No sample is loaded here, so the command is enabled with an empty document.
    EXPECT_TRUE(Enabled(ID_FILE_PRINT_SETUP));
}

TEST_F(PrintSetupCommand, OkStoresThePaperCodeAndOrientation)
{
    RunSetup([](CDlgPrintSet& dialog) {
        SelectPaper(dialog, "A5");
        dialog.m_landscape->setChecked(true);
        // The footer edit belongs to the dialog's page object and is reached by its control id; OK
        // stores its text along with the paper.
        static_cast<QLineEdit*>(dialog.m_page->Item(IDC_PAGE_FOOTER))->setText(QStringLiteral("页脚"));
        // The button named "dlgitem1" is the one that stores the settings; "dlgitem2" further down
        // leaves them unwritten.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dlgitem1")), Qt::LeftButton);
    });
    PrintSettings read;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_EQ(read.paperSize, 11);
    EXPECT_EQ(read.orientation, 2);
    // The stored footer is compared byte for byte as a plain string, not as a QString.
    EXPECT_EQ(std::string(read.footerText), "\xD2\xB3\xBD\xC5");  // the page's edits too
    // OK also updates the run's printer defaults, so the next print starts on the paper just
    // chosen.
    EXPECT_EQ(AppPrinterDefaults().pageSize.id(), QPageSize::A5);
    EXPECT_EQ(AppPrinterDefaults().orientation, QPageLayout::Landscape);

    // The next opening starts from the stored paper.
    SetDefaultPaper(9, 1);
    // SetDefaultPaper has just changed the run's defaults, yet the dialog still shows the stored
    // A5 landscape, so opening the dialog takes its paper from the stored settings.
    RunSetup([](CDlgPrintSet& dialog) {
        EXPECT_EQ(dialog.m_paperList->currentText(), QStringLiteral("A5"));
        EXPECT_TRUE(dialog.m_landscape->isChecked());
        SelectPaper(dialog, "A3");
        dialog.m_portrait->setChecked(true);
        // Calling accept directly takes the same storing path as clicking OK: A3 portrait reads
        // back as codes 8 and 1.
        dialog.accept();
    });
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_EQ(read.paperSize, 8);
    EXPECT_EQ(read.orientation, 1);
}

TEST_F(PrintSetupCommand, CancelWritesNothing)
{
    PrintSettings stored;
    // A non-default margin lets the whole-struct comparison below catch any field being
    // overwritten, not only the paper.
    stored.margins[2] = 0.7f;
    stored.paperSize = 8;  // A3
    CCrevonAppCore::WritePrintSettings(&stored);
    RunSetup([](CDlgPrintSet& dialog) {
        EXPECT_EQ(dialog.m_paperList->currentText(), QStringLiteral("A3"));
        SelectPaper(dialog, "A5");
        // OnDefault changes the dialog's fields before the cancel, and none of those changes may
        // reach the file.
        dialog.OnDefault();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dlgitem2")), Qt::LeftButton);
    });
    PrintSettings read;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_TRUE(read == stored);
    // The defaults took the stored A3 when the command began; the A5 picked in the cancelled
    // dialog does not replace them.
    EXPECT_EQ(AppPrinterDefaults().pageSize.id(), QPageSize::A3);  // taken before the dialog
}

TEST_F(PrintSetupCommand, WithoutFileTheDialogWritesTheDefaults)
{
    // This test writes no settings before the command, yet even a rejected dialog leaves a
    // readable file holding default PrintSettings.
    RunSetup([](CDlgPrintSet& dialog) { dialog.reject(); });
    PrintSettings read;
    // startPage is preset to 3 so that the equality check proves ReadPrintSettings overwrote the
    // struct instead of leaving it as it was.
    read.startPage = 3;
    ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
    EXPECT_TRUE(read == PrintSettings());
}

TEST_F(PrintSetupCommand, AnUntouchedOkKeepsTheStoredPaper)
{
    struct Case {
        int16_t code;
        const char* shown;
    };
    // Each stored code is paired with the list text it must show; a code without its own entry
    // shows as "A4 (code)".
    const Case cases[] = {
        {9, "A4"},
        {66, "A2"},
        {93, "PRC 16K"},
        {95, "PRC 32K Big"},
        {77, "A4 (77)"},  // A4 turned: printed on A4, its own code kept
        {14, "A4 (14)"},  // a code Qt does not know prints on A4
        {0, "A4 (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PrintSettings stored;
        stored.paperSize = c.code;
        stored.orientation = 2;
        CCrevonAppCore::WritePrintSettings(&stored);
        int entries = 0;
        RunSetup([&](CDlgPrintSet& dialog) {
            EXPECT_EQ(dialog.m_paperList->currentText(), QString::fromUtf8(c.shown));
            entries = dialog.m_paperList->count();
            // An OK with nothing touched must write back exactly what was stored, unknown codes
            // included.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dlgitem1")), Qt::LeftButton);
        });
        PrintSettings read;
        ASSERT_TRUE(CCrevonAppCore::ReadPrintSettings(&read));
        EXPECT_TRUE(read == stored);
        // The run's default keeps the stored code itself, not the A4 that such codes print on.
        EXPECT_EQ(DefaultPaperCode(), c.code);
        // Opened again, the list has the code once.
        RunSetup([&](CDlgPrintSet& dialog) {
            EXPECT_EQ(dialog.m_paperList->currentText(), QString::fromUtf8(c.shown));
            // Opening the dialog again must not add a second "A4 (code)" entry, so the entry count
            // stays the same.
            EXPECT_EQ(dialog.m_paperList->count(), entries);
            dialog.reject();
        });
    }
}
