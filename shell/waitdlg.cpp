/*
 * A frameless wait notice laid out in dialog units that either closes itself on its first timer
 * tick or, with m_bKeepOpen set, stays hidden and on top. Create uses it modeless; DoModal blocks
 * in exec until that tick accepts it.
 */
#include "waitdlg.h"

#include <QFrame>
#include <QLabel>
#include <QTimerEvent>

#include "commandids.h"
#include "dialogunits.h"

CWaitDlg::CWaitDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du(font());
    setFixedSize(du.Size(187, 67));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    du.Place(frame, 7, 7, 173, 53);
    auto* text = new QLabel(QStringLiteral("正在创建Word报告，请稍候..."), this);
    text->setObjectName(QStringLiteral("text%1").arg(IDC_WAIT_TEXT));
    du.Place(text, 42, 29, 103, 8);
    text->setMinimumSize(text->sizeHint());
}

bool CWaitDlg::Create(QWidget* parent)
{
    setParent(parent, windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    OnInitDialog();
    return true;
}

int CWaitDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CWaitDlg::OnInitDialog()
{
    if (m_bKeepOpen == 0) {
        // The timer fires only once the event loop runs, so in DoModal accept comes after exec has
        // started and exec returns soon after.
        m_timer.start(1, this);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        hide();
    }
}

void CWaitDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        m_timer.stop();
        accept();
    }
    QDialog::timerEvent(event);
}

void CWaitDlg::DestroyWindow()
{
    hide();
    deleteLater();
}
