#pragma once
// The print-setup dialog "打印设置": a tab " 打印" with the printer, paper
// size and source, and orientation, and a tab " 页面" with the page
// settings (CDlgPrintPage); "默认" restores the defaults. OK writes the page
// settings to the print-settings file, then the application's printer
// defaults take the chosen printer, paper and orientation. The tab chosen
// last opens first the next time.

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <cstdint>

class CDlgPrintPage;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class CDlgPrintSet : public QDialog {
    Q_OBJECT
public:
    explicit CDlgPrintSet(QWidget* parent = nullptr);

    // Records the page settings and the printer choice, then closes (OK).
    void accept() override;

    void OnSelchangeTab(int index);
    void OnDefault();
    // The preview takes the orientation of the portrait/landscape buttons.
    void ShowTab();

    // The choices on the " 打印" tab.
    QString SelectedPrinterName() const;  // empty: the PDF output
    QPageSize SelectedPageSize() const;
    int16_t SelectedPaperCode() const;  // the Windows code of that size
    QPageLayout::Orientation SelectedOrientation() const;

    static int s_nLastPrintTab;

    QTabWidget* m_tab = nullptr;
    QPushButton* m_btnDefault = nullptr;
    CDlgPrintPage* m_page = nullptr;
    int m_bInitialised = 0;
    QComboBox* m_printerList = nullptr;
    QComboBox* m_paperList = nullptr;
    QComboBox* m_sourceList = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreatePrinterTab();
    // Fills the paper-size list with the sizes of the chosen printer that
    // have a Windows code and selects the code `keep`, added to the list
    // when the printer lacks it.
    void FillPaperSizes(int16_t keep);
};

// The paper sizes offered for the PDF output: every size with a Windows
// code.
QList<QPageSize> PdfPaperSizes();
