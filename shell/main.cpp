/*
 * Initialises the application, runs its event loop and returns its exit code, or 1 when
 * initialisation fails.
 */
#include "crevonapp.h"

int main(int argc, char** argv)
{
    CCrevonApp app(argc, argv);
    if (!app.InitInstance(CCrevonApp::arguments()))
        return 1;
    const int code = CCrevonApp::exec();
    app.ExitInstance();
    return code;
}
