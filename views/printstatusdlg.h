#pragma once
// The status window of a print run: the document being printed, the page
// being printed of the total, and a 取消 button. While it is up it is modal
// over the whole program, so no other command starts while pages are drawn;
// the run lets pending events through between pages (repainting, the
// button), and stops after the current page once 取消 was pressed.

#include <QDialog>

class QLabel;

class CPrintStatusDlg : public QDialog {
    Q_OBJECT
public:
    CPrintStatusDlg(const QString& docName, QWidget* parent);

    // Shows page `page` of `pageCount` and lets the pending events through;
    // false once the run is to stop (取消, Esc or the window's close button).
    bool SetPage(int page, int pageCount);

    // The page line as shown.
    static QString PageText(int page, int pageCount);

public slots:
    void reject() override;

private:
    QLabel* m_page;
    bool m_cancelled = false;
};
