// Dialogs built from their templates: size, places, names and behaviour.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"
#include "dialogunits.h"

// Expected sizes and places are in dialog units converted through the dialog font, so the pixel
// values follow whatever font the platform supplies.
TEST(DialogBuilder, ControlsAtTheirPlacesAndOkCloses)
{
    QDialog dlg;
    BuildDialogTemplate(&dlg, GetDialogTemplate(IDD_ABOUTBOX));
    const CDialogUnits du(CDialogUnits::DialogFont());
    EXPECT_EQ(dlg.size(), du.Size(235, 103));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于本软件"));
    // The cast gives null when ID 1 is missing or is not a push button, and the ASSERT stops
    // there.
    auto* ok = qobject_cast<QPushButton*>(GetDlgItem(&dlg, 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), du.Rect(91, 82, 50, 14));
    EXPECT_TRUE(ok->isDefault());
    // ID 1055 is found in the wait dialog below, so a null here shows that lookups stay within
    // their own dialog.
    EXPECT_EQ(GetDlgItem(&dlg, 1055), nullptr);

    // The click is queued with a zero-delay timer so it runs inside exec()'s event loop; issued
    // before exec() it would land on no running dialog.
    QTimer::singleShot(0, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);

    QDialog wait;
    BuildDialogTemplate(&wait, GetDialogTemplate(IDD_WAIT));
    auto* text = qobject_cast<QLabel*>(GetDlgItem(&wait, 1055));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pos(), du.Rect(42, 29, 103, 8).topLeft());
    EXPECT_GE(text->width(), text->sizeHint().width());  // never cut off
}

TEST(DialogBuilder, OptionBoxHasItsTextAtTheLeft)
{
    QDialog dlg;
    const DialogControlDef* def = FindDlgControl(GetDialogTemplate(IDD_FILE_OPTION), int(IDC_FILE_OPTION));
    ASSERT_NE(def, nullptr);
    auto* box = qobject_cast<QCheckBox*>(CreateDlgControl(&dlg, *def));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("只保存勾选部分"));
    EXPECT_EQ(GetDlgItem(&dlg, int(IDC_FILE_OPTION)), box);
    box->resize(box->sizeHint());
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    // The centres of the two rectangles the style reports are compared: the text must lie left of
    // the indicator.
    EXPECT_LT(label.center().x(), indicator.center().x());
    // An ID the template does not hold gives null.
    EXPECT_FALSE(FindDlgControl(GetDialogTemplate(IDD_FILE_OPTION), 4242));
}
