/*
 * Builds the About dialog from its template as a fixed-size window without a context-help button.
 */
#include "aboutdlg.h"

#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    BuildDialogTemplate(this, GetDialogTemplate(IDD_ABOUTBOX));
}
