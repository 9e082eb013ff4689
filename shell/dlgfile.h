#pragma once
// The open and save dialog: Qt's own (non-native) file dialog with one
// option check box below its controls: "以追加方式打开" when opening,
// "只保存勾选部分" when saving. m_nOption holds the box's state: the box
// starts with it and every click copies the state back.

#include <QFileDialog>

class QCheckBox;
class QFrame;

class CDlgFile : public QFileDialog {
    Q_OBJECT
public:
    // Open dialogs allow several files; save dialogs add the default
    // extension "trb" and leave the overwrite question to the caller.
    CDlgFile(bool openFileDialog, QWidget* parent = nullptr);

    QCheckBox* GetOptionButton() const { return m_btnOption; }
    bool IsOpenDialog() const { return m_bOpenFileDialog; }

    int exec() override;

    int m_nOption = 0;

private:
    void OnOptionClicked();

    bool m_bOpenFileDialog;
    QCheckBox* m_btnOption = nullptr;
    QFrame* m_lineSeparator = nullptr;
};
