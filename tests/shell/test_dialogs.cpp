// The About box and the wait notice.
#include <QLabel>
#include <QPushButton>

#include "aboutdlg.h"
#include "dialogbuilder.h"
#include "waitdlg.h"
#include "shellfixture.h"

TEST(AboutDlg, TextsAndEveryWayToClose)
{
    // The three passes close the dialog by its button (0), Return (1) and Escape (2). Each input
    // is posted with a zero timer, so it runs inside exec's own event loop. Labels with empty text
    // are left out of the compared list.
    for (int way = 0; way < 3; ++way) {
        CAboutDlg dlg;
        QStringList texts;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("关于本软件"));
        EXPECT_EQ(texts, (QStringList{"KelvaneV1.0", "(Q-4471)", "版本 1.0"}));
        auto* close = qobject_cast<QPushButton*>(GetDlgItem(&dlg, 1));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("关闭"));
        QTimer::singleShot(0, [&] {
            if (way == 0)
                QTest::mouseClick(close, Qt::LeftButton);
            else
                QTest::keyClick(&dlg, way == 1 ? Qt::Key_Return : Qt::Key_Escape);
        });
        dlg.exec();
        EXPECT_FALSE(dlg.isVisible()) << way;
    }
}

TEST(WaitDlg, ModelessCopyWaitsHiddenOnTopModalCopyClosesItself)
{
    QWidget owner;
    auto* shown = new CWaitDlg;
    // Created modeless, the notice stays hidden until shown, stays on top, and has no buttons.
    ASSERT_TRUE(shown->Create(&owner));
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(shown->findChildren<QPushButton*>().isEmpty());
    owner.show();
    shown->show();
    EXPECT_TRUE(shown->isVisible());
    auto* text = qobject_cast<QLabel*>(GetDlgItem(shown, 1055));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("正在创建Word报告，请稍候..."));

    CWaitDlg modal;
    // With m_bKeepOpen at 0, the modal copy ends itself as Accepted with no input.
    modal.m_bKeepOpen = 0;
    EXPECT_EQ(modal.DoModal(), QDialog::Accepted);
    EXPECT_FALSE(modal.isVisible());

    // The QPointer shows that DestroyWindow deletes the object once the posted deferred deletes
    // run.
    QPointer<CWaitDlg> gone(shown);
    shown->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}
