#pragma once
// The grid's own edit commands (cut, copy, paste, select all) with their
// update rules, for a view that offers its commands to its grid first.

#include "cmdtarget.h"

class CGridCtrl;

class CGridCmdTarget : public CCmdTarget {
public:
    explicit CGridCmdTarget(CGridCtrl* grid);

private:
    CGridCtrl* m_pGrid;
};
