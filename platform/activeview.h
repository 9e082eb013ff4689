#pragma once
// Keeps track of the active view: the last registered view that got the
// focus or a mouse press (on itself or on one of its children).

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class CActiveViewTracker : public QObject {
    Q_OBJECT
public:
    explicit CActiveViewTracker(QObject* parent = nullptr);
    ~CActiveViewTracker() override;

    void AddView(QWidget* view);
    void SetActiveView(QWidget* view);
    QWidget* GetActiveView() const { return m_active; }

signals:
    void activeViewChanged(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> m_views;
    QPointer<QWidget> m_active;
};
