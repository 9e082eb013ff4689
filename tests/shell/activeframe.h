#pragma once
// Shows the main frame and activates it as a window manager would (there is
// none offscreen or under a bare X server), with the event loop running
// before and after.

#include <gtest/gtest.h>

#include <QTest>

#include "mainfrm.h"

inline void ActivateFrame(CMainFrame* frame)
{
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTest::qWait(50);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::qWait(50);
}
