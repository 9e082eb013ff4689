#pragma once
// The About box "关于本软件": the program icon, its name, its code, its
// version and a "关闭" button (Enter, Esc and the button close it).

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
