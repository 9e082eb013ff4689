/*
 * Keeps track of which registered view the user last worked in by watching every focus-in and
 * mouse press in the application. An event on a registered view, or on any widget inside one,
 * makes that view active. activeViewChanged is emitted only when the active view actually changes.
 */
#include "activeview.h"

#include <QCoreApplication>
#include <QEvent>

CActiveViewTracker::CActiveViewTracker(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

CActiveViewTracker::~CActiveViewTracker()
{
    // The application object may already be gone when the tracker is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void CActiveViewTracker::AddView(QWidget* view)
{
    m_views.emplace_back(view);
}

void CActiveViewTracker::SetActiveView(QWidget* view)
{
    if (m_active == view)
        return;
    m_active = view;
    emit activeViewChanged(view);
}

bool CActiveViewTracker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::MouseButtonPress) && watched->isWidgetType()) {
        // Walks from the event's widget up through its parents, so the nearest registered ancestor
        // wins.
        for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
            bool found = false;
            for (const QPointer<QWidget>& view : m_views)
                if (view == widget) {
                    found = true;
                    break;
                }
            if (found) {
                SetActiveView(widget);
                break;
            }
        }
    }
    // The base filter answers false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}
