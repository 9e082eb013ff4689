#pragma once
// Window messages between our widgets: one custom event type carrying the
// message number (WM_USER based) and its two parameters. Posted messages
// keep their order; messages posted to an object that is destroyed before
// delivery are dropped.

#include <QEvent>
#include <QObject>
#include <cstdint>

constexpr unsigned WM_USER = 0x0400;

class WindowMessageEvent : public QEvent {
public:
    WindowMessageEvent(unsigned message, intptr_t wParam, intptr_t lParam);
    static QEvent::Type Type();

    unsigned message;
    intptr_t wParam;
    intptr_t lParam;
    intptr_t result = 0;  // set by the receiver of a sent message
};

// Queues the message for the target (like PostMessage).
void PostWindowMessage(QObject* target, unsigned message, intptr_t wParam = 0, intptr_t lParam = 0);
// Delivers the message now (like SendMessage); answers the receiver's result.
intptr_t SendWindowMessage(QObject* target, unsigned message, intptr_t wParam = 0, intptr_t lParam = 0);
