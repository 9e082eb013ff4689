#pragma once
// The application object: the Qt application with the program's behaviour
// (CCrevonAppShell) and the measurement core's data operations.

#include <QApplication>

#include "crevonappshell.h"

class CCrevonApp : public QApplication, public CCrevonAppShell {
    Q_OBJECT
public:
    CCrevonApp(int& argc, char** argv);

protected:
    bool event(QEvent* e) override;
};
