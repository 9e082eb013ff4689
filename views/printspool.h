#pragma once
// A print to a printer of the system's print service is not drawn on the
// printer itself: its pages go into a PDF file in the temporary folder,
// laid out as on that printer, and the file reaches the printer only once
// every page is drawn, as one job. The file is drawn into and read back
// through the descriptor that created it (/proc/self/fd/N), not its name.
// A run stopped part way sends nothing. The page range and order are drawn
// once; the print service makes the copies. Any other printer (the PDF
// file output) is drawn on directly.

#include <QString>
#include <memory>
#include <string>

class QPrinter;

class PrinterSpool {
public:
    explicit PrinterSpool(QPrinter& printer);
    // Removes the spool file, sent or not.
    ~PrinterSpool();
    PrinterSpool(const PrinterSpool&) = delete;
    PrinterSpool& operator=(const PrinterSpool&) = delete;

    // False when the printer needs a spool file and none could be made.
    bool Ready() const { return m_ready; }
    // What the pages are drawn on: the spool file, or the printer itself.
    QPrinter& Target();
    // After the run: hands the spool file to the printer as one job. True
    // when it was taken, or when there is nothing to send (no spool file,
    // or no page drawn into it); false when the file is not whole or the
    // print service does not take it.
    bool Submit();

private:
    QPrinter& m_printer;
    std::unique_ptr<QPrinter> m_file;  // draws into m_path
    int m_fd = -1;                     // the spool file, open
    std::string m_name;                // its name in the temporary folder
    QString m_path;                    // /proc/self/fd/<m_fd>
    bool m_ready = true;
};
