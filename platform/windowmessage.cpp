/*
 * Wraps a message number and its two parameters in one registered QEvent type. A posted event is
 * created on the heap and owned by Qt's queue; a sent event lives on the stack, and its result
 * field is filled by the receiver.
 */
#include "windowmessage.h"

#include <QCoreApplication>

WindowMessageEvent::WindowMessageEvent(unsigned message_, intptr_t wParam_, intptr_t lParam_)
    : QEvent(Type()), message(message_), wParam(wParam_), lParam(lParam_)
{
}

QEvent::Type WindowMessageEvent::Type()
{
    // The type is registered on the first call only, so every message event shares one type id.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWindowMessage(QObject* target, unsigned message, intptr_t wParam, intptr_t lParam)
{
    if (target)
        QCoreApplication::postEvent(target, new WindowMessageEvent(message, wParam, lParam));
}

intptr_t SendWindowMessage(QObject* target, unsigned message, intptr_t wParam, intptr_t lParam)
{
    if (!target)
        return 0;
    WindowMessageEvent ev(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &ev);
    return ev.result;
}
