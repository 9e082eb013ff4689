/*
 * Shows the progress of a print run in an application-modal window with the document's name, the
 * current page and a cancel button. The run calls SetPage before each page: the first call shows
 * the window, and the return turns false once cancel has been pressed.
 */
#include "printstatusdlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPrintStatusDlg::CPrintStatusDlg(const QString& docName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("printStatus"));
    setWindowTitle(QStringLiteral("打印"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(docName.isEmpty() ? QStringLiteral("正在打印")
                                                   : QStringLiteral("正在打印：%1").arg(docName),
                                 this));
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("page"));
    // Sizing the label for four-digit numbers keeps the fixed-size window from growing as the page
    // numbers lengthen.
    m_page->setMinimumWidth(m_page->fontMetrics().horizontalAdvance(PageText(8888, 8888)));
    layout->addWidget(m_page);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &CPrintStatusDlg::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CPrintStatusDlg::PageText(int page, int pageCount)
{
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pageCount);
}

bool CPrintStatusDlg::SetPage(int page, int pageCount)
{
    m_page->setText(PageText(page, pageCount));
    if (!isVisible())
        show();
    // Without this the label would not repaint and a click on cancel would never reach reject
    // during the run.
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void CPrintStatusDlg::reject()
{
    // Hidden by the run when it ends, never by the button itself: the
    // window stays modal until the current page is done.
    m_cancelled = true;
}
