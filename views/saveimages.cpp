// The save-images command of the point view: the ticked points' images
// with the chosen overlays, as bitmap files in a folder or as pictures in
// a new Word document.

#include <QDir>
#include <QPainter>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bmpfile.h"
#include "crevonappcore.h"
#include "datalistview.h"
#include "desktopopen.h"
#include "dlgbmpset.h"
#include "docxwriter.h"
#include "document.h"
#include "exportfile.h"
#include "gbk.h"
#include "messagebox.h"
#include "picturequeue.h"
#include "pixelbuffer.h"
#include "waitdlg.h"

namespace {

constexpr int64_t kPictureWidthEmu = 6096000;   // 16.93 cm
constexpr int64_t kPictureHeightEmu = 4572000;  // 12.7 cm, 4:3 as the image

// A name or number as part of a file name: its first 31 bytes, decoded,
// with the characters a file name cannot hold replaced.
template <size_t N>
std::string FileNamePart(const char (&field)[N])
{
    std::string text = GbkToQString(field, N - 1).toStdString();
    CCrevonAppCore::MakeValidFileName(text);
    return text;
}

// A file name a file manager shows: one that would start with a dot, and
// so be hidden there, starts with "_" instead.
std::string VisibleFileName(std::string name)
{
    if (!name.empty() && name.front() == '.')
        name.front() = '_';
    return name;
}

void Tell(const char* text, QWidget* parent)
{
    CrevonMessageBox(QString::fromUtf8(text), MB_OK | MB_ICONWARNING, parent);
}

}  // namespace

QImage CDataListView::RenderExportImage(int member, int point, const OverlayOptions& options, QImage reuse)
{
    QImage image = reuse.size() == QSize(IMAGE_WIDTH, IMAGE_HEIGHT) && reuse.format() == QImage::Format_RGB32
                       ? std::move(reuse)
                       : QImage(IMAGE_WIDTH, IMAGE_HEIGHT, QImage::Format_RGB32);
    const PointRecord* p = DocumentPoint(member, point);
    std::vector<uint8_t> grey(IMAGE_BYTES);
    const bool decoded = p && DecodePointImage(*p, grey.data());
    // A drawn point covers the whole image with its pixels; a point that
    // cannot be drawn stays white.
    if (!decoded) {
        image.fill(Qt::white);
        return image;
    }
    QPainter dc(&image);
    const int flags[4] = {options.ruler, options.widthMark, options.widthValue, options.pointInfo};
    DrawPointImage(dc, grey.data(), *p, flags);
    return image;
}

void CDataListView::SaveImages()
{
    CCrevonDoc* doc = GetDocument();
    if (!doc)
        return;
    DataSet checked;
    const int points = CCrevonAppCore::GetCheckedDataSet(doc->m_current, checked);
    if (checked.members.empty()) {
        Tell("请勾选要生成图形的构件！", this);
        return;
    }
    if (points == 0) {
        Tell("请勾选要生成图形的测点！", this);
        return;
    }

    CDlgBmpSet dlg(this);
    OverlayOptions& overlay = doc->m_overlay;
    dlg.m_bRuler = overlay.ruler;
    dlg.m_bWidthMark = overlay.widthMark;
    dlg.m_bWidthValue = overlay.widthValue;
    dlg.m_bPointInfo = overlay.pointInfo;
    dlg.m_nTarget = overlay.target;
    dlg.m_strFolder = QString::fromStdString(overlay.folder);
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    overlay.ruler = dlg.m_bRuler;
    overlay.widthMark = dlg.m_bWidthMark;
    overlay.widthValue = dlg.m_bWidthValue;
    overlay.pointInfo = dlg.m_bPointInfo;
    overlay.target = dlg.m_nTarget;
    overlay.folder = dlg.m_strFolder.toStdString();

    if (overlay.target == TARGET_WORD)
        SaveWordDocument(checked, overlay);
    else
        SaveBitmapFiles(checked, overlay);
}

void CDataListView::SaveBitmapFiles(const DataSet& checked, const OverlayOptions& options)
{
    std::string folder = options.folder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const int bits = ScreenBitsPerPixel();
    int written = 0;
    int failed = 0;
    QImage image;
    std::vector<uint8_t> file;
    for (const MemberRecord& member : checked.members) {
        const std::string name = FileNamePart(member.name);
        for (const PointRecord& point : member.points) {
            const std::string number = FileNamePart(point.number);
            image = RenderExportImage(member.sourceIndex, point.sourceIndex, options, std::move(image));
            PackBitmapFile(image, bits, file);
            // A taken name, file or link, moves on to the next numbered one.
            int error = WriteNewFile(folder + VisibleFileName("构件[" + name + "]测点[" + number + "].bmp"), file.data(),
                                     file.size());
            for (int n = 1; error == EEXIST && n > 0; ++n)
                error = WriteNewFile(folder + VisibleFileName(name + "_" + number + "(" + std::to_string(n) + ").bmp"),
                                     file.data(), file.size());
            ++(error == 0 ? written : failed);
        }
    }
    if (written > 0)
        OpenOrShowPath(folder.empty() ? QDir::currentPath() : QString::fromStdString(folder), this);
    if (failed > 0)
        Tell("创建文件失败！", this);
}

void CDataListView::SaveWordDocument(const DataSet& checked, const OverlayOptions& options)
{
    const std::string path = CreateUniqueTempFile(".docx");
    if (path.empty()) {
        Tell("创建Word2000服务失败!", this);
        return;
    }

    // A stays up during the export; B's short modal loop lets A paint first.
    auto* waitA = new CWaitDlg;
    waitA->Create(this);
    waitA->show();
    const QRect over = window()->frameGeometry();
    waitA->move(over.center() - QPoint(waitA->width() / 2, waitA->height() / 2));
    CWaitDlg waitB;
    waitB.m_bKeepOpen = 0;
    waitB.DoModal();

    CDocxWriter document;
    std::vector<std::pair<int, int>> sources;  // document indices of each picture's point
    for (const MemberRecord& member : checked.members) {
        for (const PointRecord& point : member.points) {
            sources.emplace_back(member.sourceIndex, point.sourceIndex);
            document.AddPicture(kPictureWidthEmu, kPictureHeightEmu);
            document.AddParagraph(QStringLiteral("构件[%1] 测点[%2]")
                                      .arg(GbkToQString(member.name), GbkToQString(point.number)));
            document.AddParagraph(QString());
        }
    }
    document.AddParagraph(QString());
    // The pictures are rendered here and encoded on other threads while the
    // package is written, a few at a time.
    PictureQueue pictures(
        static_cast<int>(sources.size()),
        [&](int i) { return RenderExportImage(sources[size_t(i)].first, sources[size_t(i)].second, options); },
        m_encodeWordPicture);
    const bool saved = document.Save(path, [&](int i) { return pictures.Take(i); });

    waitA->hide();
    waitA->DestroyWindow();
    if (!saved) {
        ::unlink(path.c_str());
        Tell("创建Word2000服务失败!", this);
        return;
    }
    OpenOrShowPath(QString::fromStdString(path), this);
}
