#pragma once
// Routes commands along the chain of targets (active view, document, frame,
// application): the first target with an entry takes the command.

#include <functional>
#include <vector>

#include "cmdtarget.h"

class CCommandRouter {
public:
    // The chain is asked afresh at every routing; null entries are skipped.
    using ChainFn = std::function<std::vector<CCmdTarget*>()>;

    explicit CCommandRouter(ChainFn chain) : m_chain(std::move(chain)) {}

    // The command's state: the first update rule in the chain decides;
    // without one, the command is enabled exactly when some target has a
    // handler for it.
    CCmdUI Update(unsigned id) const;

    // Runs the command's handler when its update leaves it enabled.
    // Answers whether a handler ran.
    bool Execute(unsigned id) const;

private:
    ChainFn m_chain;
};
