// Command routing along the chain and the update-rule gate, without windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandrouter.h"

namespace {

// A target whose handlers and rules record into a shared log.
class Target : public CCmdTarget {
public:
    Target(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void Handle(unsigned id) { OnCommand(id, [this, id] { m_log.push_back(m_name + ":" + std::to_string(id)); }); }
    void Rule(unsigned id, bool enable, int check = -1)
    {
        OnUpdateCommandUI(id, [enable, check](CCmdUI& ui) {
            ui.Enable(enable);
            if (check >= 0)
                ui.SetCheck(check);
        });
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A view that offers every command to its child first, as the table views
// do with their grid.
class ViewWithChild : public Target {
public:
    ViewWithChild(std::vector<std::string>& log) : Target("view", log), child("grid", log) {}
    bool OnCmdMsg(unsigned id, CmdCode code, CCmdUI* ui) override
    {
        return child.OnCmdMsg(id, code, ui) || Target::OnCmdMsg(id, code, ui);
    }
    Target child;
};

struct Chain {
    std::vector<std::string> log;
    ViewWithChild view{log};
    Target doc{"doc", log};
    Target frame{"frame", log};
    Target app{"app", log};
    CCommandRouter router{[this] { return std::vector<CCmdTarget*>{&view, &doc, &frame, &app}; }};
};

}  // namespace

TEST(CommandRouting, FirstTargetInChainTakesTheCommand)
{
    struct Case {
        const char* note;
        std::vector<Target*> (*handlers)(Chain&);
        const char* expected;
    };
    const Case cases[] = {
        {"grid before view, document, frame",
         [](Chain& c) { return std::vector<Target*>{&c.view.child, &c.view, &c.doc, &c.frame}; }, "grid:7"},
        {"view before document", [](Chain& c) { return std::vector<Target*>{&c.view, &c.doc, &c.frame}; }, "view:7"},
        {"document before frame", [](Chain& c) { return std::vector<Target*>{&c.frame, &c.doc}; }, "doc:7"},
        {"frame before application", [](Chain& c) { return std::vector<Target*>{&c.app, &c.frame}; }, "frame:7"},
        {"application last", [](Chain& c) { return std::vector<Target*>{&c.app}; }, "app:7"},
    };
    for (const Case& tc : cases) {
        Chain chain;
        for (Target* t : tc.handlers(chain))
            t->Handle(7);
        EXPECT_TRUE(chain.router.Update(7).m_bEnabled) << tc.note;
        EXPECT_TRUE(chain.router.Execute(7)) << tc.note;
        EXPECT_EQ(chain.log, std::vector<std::string>{tc.expected}) << tc.note;
    }
}

TEST(CommandRouting, NoHandlerAnywhereMeansDisabled)
{
    Chain chain;
    EXPECT_FALSE(chain.router.Update(9).m_bEnabled);
    EXPECT_FALSE(chain.router.Execute(9));
    chain.app.Handle(9);
    EXPECT_TRUE(chain.router.Update(9).m_bEnabled);
}

TEST(CommandRouting, DisabledCommandIsNotExecuted)
{
    Chain chain;
    chain.frame.Handle(5);
    chain.frame.Rule(5, false);
    EXPECT_FALSE(chain.router.Execute(5));
    EXPECT_TRUE(chain.log.empty());

    // The first rule in the chain decides, even when a later one would enable.
    chain.doc.Rule(5, false);
    chain.frame.Rule(5, true);
    EXPECT_FALSE(chain.router.Update(5).m_bEnabled);
    EXPECT_FALSE(chain.router.Execute(5));
    EXPECT_TRUE(chain.log.empty());
}

TEST(CommandRouting, GridRuleShadowsFrameRule)
{
    // The grid takes copy with its own rule: while it disables copy, the
    // frame's handler never runs although the frame's rule would enable it.
    Chain chain;
    chain.view.child.Handle(57634);
    chain.view.child.Rule(57634, false);
    chain.frame.Handle(57634);
    chain.frame.Rule(57634, true);
    EXPECT_FALSE(chain.router.Execute(57634));
    EXPECT_TRUE(chain.log.empty());

    // Commands the grid does not know pass on to the frame.
    chain.frame.Handle(32778);
    EXPECT_TRUE(chain.router.Execute(32778));
    EXPECT_EQ(chain.log, std::vector<std::string>{"frame:32778"});
}

TEST(CommandRouting, RuleSetsMarksAndChainChangesAreSeen)
{
    Chain chain;
    chain.frame.Handle(32772);
    chain.frame.Rule(32772, true, 1);
    const CCmdUI ui = chain.router.Update(32772);
    EXPECT_TRUE(ui.m_bCheckable);
    EXPECT_EQ(ui.m_nCheck, 1);

    // The chain is asked afresh: a handler that appears later is found.
    EXPECT_FALSE(chain.router.Execute(11));
    chain.doc.Handle(11);
    EXPECT_TRUE(chain.router.Execute(11));
}
