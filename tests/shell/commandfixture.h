#pragma once
// A started application with generated data in its document (no images),
// for driving the main frame's commands and reading their update rules.

#include <QClipboard>
#include <QGuiApplication>

#include "commandids.h"
#include "shellfixture.h"

class CommandTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(app->InitInstance({QStringLiteral("crevon")}));
        frame = app->GetMainWnd();
    }

    // Members of `points` points each, as after a plain open: the first
    // member selected, empty lists, unmodified.
    void Load(int members, int points)
    {
        samplegen::SampleOptions options;
        options.members = members;
        options.pointsPerMember = points;
        options.images = false;
        CCrevonDoc* doc = Doc();
        doc->m_current = samplegen::MakeDataSet(options);
        CCrevonAppCore::CopyDataSet(doc->m_current, doc->m_baseline);
        doc->ResetSelection();
        doc->m_undo.RemoveAll();
        doc->m_redo.RemoveAll();
        doc->SetModifiedFlag(false);
    }

    void Select(int kind, int member, int point)
    {
        Doc()->m_selection = {kind, member, point};
    }

    bool Enabled(unsigned id) const { return frame->GetRouter().Update(id).m_bEnabled; }
    int Checked(unsigned id) const { return frame->GetRouter().Update(id).m_nCheck; }
    bool Send(unsigned id) { return frame->SendCommand(id); }

    const MemberRecord& MemberAt(int m) const { return Doc()->m_current.members[size_t(m)]; }
    const PointRecord& PointAt(int m, int p) const { return MemberAt(m).points[size_t(p)]; }
    size_t Undos() const { return Doc()->m_undo.records.size(); }
    size_t Redos() const { return Doc()->m_redo.records.size(); }

    CMainFrame* frame = nullptr;
};
