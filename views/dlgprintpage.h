#pragma once
// The page-settings page of the print-setup dialog (template 176): edits a
// copy of the print settings (texts, fonts, page numbering, image columns,
// content and overlay flags, margins) and draws a small preview of the
// image grid on a page of the chosen orientation. Enter and Esc in the
// page's fields never close the dialog around it; on its font buttons they
// do, as on the dialog's own buttons.

#include <QString>
#include <QWidget>

#include "printsettings.h"

class CCheckComboBox;
class CSpinButton;
class QPainter;

class CDlgPrintPage : public QWidget {
    Q_OBJECT
public:
    explicit CDlgPrintPage(QWidget* parent = nullptr);

    // Moves the values between the members and the controls: towards the
    // controls, or from them when saveAndValidate.
    void DoDataExchange(bool saveAndValidate);
    void OnInitDialog();
    void SettingsToControls();
    void ControlsToSettings();
    // A spin was moved: its buddy shows the new position, the preview follows.
    void OnVScroll(CSpinButton* spin);
    // Draws the preview into the area of the invisible frame 1140 (in the
    // page's coordinates); UpdatePreview has it drawn again.
    void DrawPreview(QPainter& painter);
    void UpdatePreview();
    void OnTitleFont();
    void OnTableFont();

    // The control of that id on the page.
    QWidget* Item(int id) const;
    CSpinButton* Spin(int id) const;

    PrintSettings m_settings;
    int m_pageWidth = 2100;  // preview page in 0.1 mm
    int m_pageHeight = 2970;
    CCheckComboBox* m_comboPrintItems = nullptr;
    CCheckComboBox* m_comboImageItems = nullptr;
    QString m_strTitle;
    QString m_strHeader;
    QString m_strFooter;
    int m_nFormat = -1;
    int m_nPosition = -1;
    QString m_strTop;
    QString m_strBottom;
    QString m_strLeft;
    QString m_strRight;
    QString m_strStartPage;
    QString m_strColumns;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Sets the spins from m_settings.
    void SettingsToSpins();
    // The font dialog on the font: opened at |lfHeight| points; on OK the
    // font takes the chosen size (negative points), face, weight, italic,
    // underline and strike-out.
    void ChooseFont(LOGFONT& font);

    QWidget* m_preview = nullptr;
};
