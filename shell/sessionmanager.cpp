/*
 * Forwards each port call unchanged to the QSessionManager held by reference.
 */
#include "sessionmanager.h"

#include <QSessionManager>

bool QtSessionManagerPort::allowsInteraction()
{
    return m_manager.allowsInteraction();
}

void QtSessionManagerPort::cancel()
{
    m_manager.cancel();
}

void QtSessionManagerPort::release()
{
    m_manager.release();
}
