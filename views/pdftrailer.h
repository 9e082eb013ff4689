#pragma once
// Whether a PDF file holds its whole document: it ends with its trailer
// ("startxref", the offset of the cross-reference table, "%%EOF") and that
// offset names the table ("xref", as the Qt PDF engine writes it). A file
// whose writer lost bytes on the way (a full disk) fails the test: it is
// cut short before its end, or a lost piece moves the table away from the
// offset the writer counted.

class QIODevice;

// Reads the open, seekable device; false for anything that is not a whole
// PDF by this test. The device's position is left anywhere.
bool PdfEndsWhole(QIODevice& file);
