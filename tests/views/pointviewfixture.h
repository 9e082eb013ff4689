#pragma once
// A document opened from a generated file (2 members of 10 points) shown in
// an 800 x 600 point view with 32-bit pixels; the Delete command the view
// sends is recorded.

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>
#include <vector>

#include "crevonappcore.h"
#include "datalistview.h"
#include "document.h"
#include "pixelbuffer.h"
#include "samplegen.h"

class PointViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForceScreenBitsPerPixel(32);
        samplegen::SampleOptions options;
        options.members = 2;
        options.pointsPerMember = 10;
        options.distinctImages = 3;
        const std::string path = QDir::temp().filePath(QStringLiteral("points.trb")).toStdString();
        ASSERT_TRUE(samplegen::WriteSampleFile(path, options));
        doc = std::make_unique<CCrevonDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        ASSERT_EQ(doc->m_current.members.size(), 2u);
        view = std::make_unique<CDataListView>();
        view->resize(800, 600);
        view->show();
        view->SetDocument(doc.get());
        view->SetCommandSender([this](unsigned id) { commands.push_back(id); });
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        ForceScreenBitsPerPixel(0);
    }

    // Shows member 0 in a mode with point `point` current (and a zoom step).
    void Show(int mode, int point = 0, int zoom = -1)
    {
        doc->m_selection = {SEL_POINT, 0, point};
        doc->m_display.viewMode = mode;
        if (zoom >= 0)
            (mode == VIEW_IMAGE ? doc->m_display.imageZoom : doc->m_display.thumbZoom) = zoom;
        doc->UpdateViews(nullptr, 0);
    }
    PointRecord& Point(int i) { return doc->m_current.members[0].points[i]; }
    const DisplayCell& Cell(int i = 0) { return view->GetRenderState().cells.at(i); }
    static QPoint Centre(const ViewRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    QWidget* vp() { return view->viewport(); }
    void Move(QPoint at) { QTest::mouseMove(vp(), at); }

    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataListView> view;
    std::vector<unsigned> commands;
};
