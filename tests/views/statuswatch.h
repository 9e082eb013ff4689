#pragma once
// Watches a print's status window between pages: the page lines it shows,
// in order; `cancelAt` (a page line) presses its 取消.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "printstatusdlg.h"

class StatusWatch {
public:
    explicit StatusWatch(const QString& cancelAt = {})
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, cancelAt] {
            auto* status = qobject_cast<CPrintStatusDlg*>(QApplication::activeModalWidget());
            if (!status || !status->isVisible())
                return;
            const QString text = status->findChild<QLabel*>(QStringLiteral("page"))->text();
            if (shown.isEmpty() || shown.back() != text)
                shown << text;
            if (text == cancelAt)
                for (QPushButton* button : status->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("取消"))
                        QTest::mouseClick(button, Qt::LeftButton);
        });
        timer.start();
    }

    QStringList shown;

private:
    QTimer timer;
};
