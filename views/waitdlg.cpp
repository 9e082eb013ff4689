/*
 * Builds the wait notice from its dialog template. Create and DoModal both run OnInitDialog: with
 * m_bKeepOpen 0 it arms a 1 ms timer whose tick accepts the dialog and so ends exec; otherwise it
 * marks the window topmost and hides it.
 */
#include "waitdlg.h"

#include <QTimerEvent>

#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"

CWaitDlg::CWaitDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    BuildDialogTemplate(this, GetDialogTemplate(IDD_WAIT));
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

// deleteLater frees the object once control returns to the event loop, so this suits only a copy
// made with new.
void CWaitDlg::DestroyWindow()
{
    hide();
    deleteLater();
}
