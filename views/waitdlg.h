#pragma once
// The wait notice "正在创建Word报告，请稍候..." shown while a long export
// runs. The modeless copy (m_bKeepOpen 1, the default) stays above other
// windows and starts hidden until its caller shows it, and is removed with
// DestroyWindow. A modal copy (m_bKeepOpen 0) closes itself at once: its
// short modal loop lets pending painting of the modeless copy happen
// before the long work starts.

#include <QBasicTimer>
#include <QDialog>

class CWaitDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWaitDlg(QWidget* parent = nullptr);

    // Creates the modeless copy for a parent window (hidden, topmost).
    bool Create(QWidget* parent);
    // Runs the copy modally; answers the dialog's result.
    int DoModal();
    void DestroyWindow();

    int m_bKeepOpen = 1;

protected:
    void OnInitDialog();
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
};
