/*
 * Builds each member-table test on a sample file of six members with three points each and no
 * images, written to the temp folder and opened into a fresh document; member 5's points are then
 * cleared and member 1 selected. A shown 900 x 300 table view and a counting second view both
 * watch the document. TearDown detaches the counting view before the document goes, and the
 * helpers pass through to the grid typing functions.
 */
#pragma once
// A member table view over a generated document: six members of three
// points, member 5 without points, member 1 current; a second view counts
// the refreshes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <memory>

#include "datacompview.h"
#include "document.h"
#include "gridctrl.h"
#include "gridtyping.h"
#include "samplegen.h"

class CountingView : public CViewBase {
public:
    void OnUpdate(CViewBase*, intptr_t, void*) override { ++updates; }
    int updates = 0;
};

// Six members of three points, member 5 without points, member 1 current.
class MemberTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samplegen::SampleOptions options;
        options.members = 6;
        options.pointsPerMember = 3;
        options.images = false;
        const std::string path = QDir::temp().filePath(QStringLiteral("members.trb")).toStdString();
        ASSERT_TRUE(samplegen::WriteSampleFile(path, options));
        doc = std::make_unique<CCrevonDoc>();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        ASSERT_EQ(doc->m_current.members.size(), 6u);
        doc->m_current.members[5].ClearPoints();
        doc->m_selection = {SEL_MEMBER, 1, 0};
        view = std::make_unique<CDataCompView>();
        view->resize(900, 300);
        view->show();
        view->SetDocument(doc.get());
        doc->AddView(&other);
        doc->UpdateViews(nullptr, 0);
        // Cleared after the first update, so only a test's own edits can mark the document
        // modified.
        doc->SetModifiedFlag(false);
    }
    void TearDown() override
    {
        doc->RemoveView(&other);
        view.reset();
        doc.reset();
    }
    CGridCtrl* Grid() { return view->GetGridCtrl(); }
    MemberRecord& Member(int i) { return doc->m_current.members[i]; }
    static void Flush() { QCoreApplication::processEvents(); }
    void TypeInto(int row, int col, const QString& text) { TypeIntoCell(Grid(), row, col, text); }
    void Edit(int row, int col, const QString& text) { EditCell(Grid(), row, col, text); }
    // Each undoable edit should add one record here.
    size_t UndoSteps() const { return doc->m_undo.records.size(); }

    std::unique_ptr<CCrevonDoc> doc;
    std::unique_ptr<CDataCompView> view;
    CountingView other;
};
