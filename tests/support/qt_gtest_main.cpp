// Test main for GUI tests: one QApplication for the whole program. Listing
// the tests needs no display, so no application is made then. A run of a
// test as another user (otheruser.h) becomes that user first.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "otheruser.h"

int main(int argc, char** argv)
{
    if (!otheruser::BecomeRequestedUser())
        return 2;
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!listing)
        app = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
