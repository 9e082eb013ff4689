// The main frame's print-setup command: the stored paper becomes the
// printer default, the dialog runs, and after OK the file takes the paper
// and orientation chosen there.

#include "commandids.h"
#include "crevonappshell.h"
#include "dlgprintset.h"
#include "mainfrm.h"
#include "printerdefaults.h"
#include "printsettings.h"

void CMainFrame::RegisterPrintSetupCommand()
{
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    // The PDF output always stands in as a printer.
    OnUpdateCommandUI(ID_FILE_PRINT_SETUP, [](CCmdUI& ui) { ui.Enable(true); });
}

void CMainFrame::OnFilePrintSetup()
{
    PrintSettings settings;
    if (CCrevonAppCore::ReadPrintSettings(&settings))
        SetDefaultPaper(settings.paperSize, settings.orientation);

    CDlgPrintSet dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // The dialog's OK has written its page settings.
    if (!CCrevonAppCore::ReadPrintSettings(&settings))
        return;
    const PrinterDefaults& defaults = AppPrinterDefaults();
    settings.paperSize = DefaultPaperCode();
    settings.orientation = CodeFromOrientation(defaults.orientation);
    CCrevonAppCore::WritePrintSettings(&settings);
}
