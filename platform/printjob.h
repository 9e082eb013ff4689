#pragma once
// Hands a finished print to the system's print service (CUPS) as one job:
// the whole document file at once, with what the print dialog chose for
// the printer: copies, collation, two-sided printing, paper, orientation,
// and the print service's own choices the dialog offers (pages per sheet,
// odd or even pages, banners, ...), over the queue's saved defaults.

class QPrinter;
class QString;

// Sends the PDF file `path` to the printer that `printer` names, titled
// with its document name. False when the print service takes no job or
// not the whole file; a job that was begun is then withdrawn.
bool SubmitPrintJob(const QPrinter& printer, const QString& path);
