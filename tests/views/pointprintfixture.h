#pragma once
// The point view's report on a document of ticked members with images:
// pagination, a page drawn into a 254-dpi image (one pixel = 0.1 mm) and
// the report printed into a PDF file. Each test has fresh HOME, TMPDIR and
// XDG folders (no print settings file), removed after it with what it
// left there; the default printer is the PDF output on A4 portrait, and
// every message box is recorded.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <memory>

#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"
#include "freshfolders.h"
#include "messagebox.h"
#include "printerdefaults.h"
#include "printinfo.h"
#include "printsettings.h"
#include "samplegen.h"

class PointPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = std::make_unique<FreshFolders>();
        ASSERT_TRUE(folders->Ready()) << "no fresh folders in " << QDir::tempPath().toStdString();
        AppPrinterDefaults() = PrinterDefaults{};  // the PDF output, A4 portrait
        SetMessageBoxHook([this](const QString& text, unsigned) {
            messages << text;
            return IDOK;
        });
        doc = std::make_unique<CCrevonDoc>();
        Load(1, 3);
        view = std::make_unique<CDataListView>();
        view->SetDocument(doc.get());
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        SetMessageBoxHook({});
        AppPrinterDefaults() = PrinterDefaults{};
        folders.reset();
    }

    // Members of `points` points with images, everything ticked.
    void Load(int members, int points)
    {
        samplegen::SampleOptions options;
        options.members = members;
        options.pointsPerMember = points;
        options.distinctImages = 3;
        doc->m_current = samplegen::MakeDataSet(options);
        for (MemberRecord& m : doc->m_current.members) {
            m.ticked = 1;
            for (PointRecord& p : m.points)
                p.ticked = 1;
        }
        doc->m_selection = {SEL_POINT, 0, 0};
        doc->UpdateViews(nullptr, 0);
    }

    // Page `page` of the last pagination drawn on a white A4 image of 254 dpi.
    QImage RenderPage(int page)
    {
        QImage image(2100, 2970, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        QPainter dc(&image);
        CPrintInfo info;
        info.SetMaxPage(view->GetPrintLayout().pageCount);
        info.m_nCurPage = page;
        view->OnPrint(&dc, &info);
        dc.end();
        return image;
    }

    // The report printed into a PDF file on A4 from the printable area's
    // top-left; the file's path.
    QString PrintPdf(std::function<void(QPrinter&)> setUp = {},
                     const QString& path = QDir::temp().filePath(QStringLiteral("report.pdf")))
    {
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrinterDefaults(printer);
        printer.setOutputFileName(path);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (setUp)
            setUp(printer);
        CPrintInfo info;
        info.m_pPrinter = &printer;
        view->PrintPages(printer, info);
        return path;
    }

    static void WriteSettings(const PrintSettings& s) { CCrevonAppCore::WritePrintSettings(&s); }

    static bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
    // Pixels darker than mid-grey in [x0, x1) x [y0, y1).
    static int DarkCount(const QImage& image, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Dark(image, x, y);
        return n;
    }

    std::unique_ptr<FreshFolders> folders;
    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataListView> view;
    QStringList messages;
};
