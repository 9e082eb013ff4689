// Message boxes: caption, Chinese standard buttons, answers, and the hook.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "messagebox.h"
#include "translations.h"

// A zero-delay timer fires inside the box's modal loop, reads caption and button texts from the
// active modal widget and clicks the wanted button, so CrevonMessageBox returns the ID mapped from
// that press.
TEST(MessageBox, ChineseButtonsCaptionAndAnswer)
{
    // Without Qt's translations loaded the standard buttons keep their English texts.
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance()));
    struct Case {
        unsigned style;
        QMessageBox::StandardButton press;
        int answer;
        QStringList texts;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO, {"是", "否", "取消"}},
        {MB_YESNO, QMessageBox::Yes, IDYES, {"是", "否"}},
        {MB_OK, QMessageBox::Ok, IDOK, {"确定"}},
    };
    for (const Case& tc : cases) {
        QString caption;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                texts << button->text();
            box->button(tc.press)->click();
        });
        EXPECT_EQ(CrevonMessageBox(QStringLiteral("是否保存？"), tc.style), tc.answer);
        EXPECT_EQ(caption, QStringLiteral("KelvaneV1.0"));
        ASSERT_EQ(texts.size(), tc.texts.size());
        // Each text is looked for in the joined list, so mnemonic marks a translation adds and any
        // button order still pass.
        for (const QString& want : tc.texts)
            EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(want)) << want.toStdString() << " in "
                                                                      << texts.join(QLatin1Char(' ')).toStdString();
    }
}

// With a hook set, the hook gets the text and style and its answer is returned; clearing it at the
// end lets later tests show real boxes.
TEST(MessageBox, HookAnswersInsteadOfTheBox)
{
    QString seen;
    SetMessageBoxHook([&](const QString& text, unsigned style) {
        seen = text;
        return style == MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(CrevonMessageBox(QStringLiteral("a"), MB_YESNO), IDNO);
    EXPECT_EQ(seen, QStringLiteral("a"));
    SetMessageBoxHook({});
}
