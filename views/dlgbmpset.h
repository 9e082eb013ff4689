#pragma once
// The save-images dialog (template 132 "保存图形"): the folder for bitmap
// files with a browse button, the four overlay check boxes and the target
// (bitmap files or a Word document). At every opening the values of the
// settings file replace those the caller put in; OK writes them back.

#include <QDialog>
#include <QString>
#include <cstdint>

class CDlgBmpSet : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBmpSet(QWidget* parent = nullptr);

    // OnInitDialog, then the modal loop; answers QDialog::Accepted on OK.
    int DoModal();

    int32_t m_bRuler = 0;
    int32_t m_bWidthValue = 0;
    int32_t m_bWidthMark = 0;
    int32_t m_bPointInfo = 0;
    QString m_strFolder;
    int32_t m_nTarget = -1;  // 0 bitmap files, 1 Word document, -1 none chosen

    void OnInitDialog();
    void OnOK();
    void OnBrowse();
    // Reads the controls and enables the folder controls for bitmap files.
    void UpdateControls();
    void LoadSettings();
    void SaveSettings();

    // Controls from the members (false) or members from the controls (true).
    void UpdateData(bool save);

    void accept() override { OnOK(); }
};
