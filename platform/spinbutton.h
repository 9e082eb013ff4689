#pragma once
// An up-down control: two arrow buttons beside a buddy control. It keeps a
// position inside its range; the up arrow (or the Up key in the buddy)
// raises it by one, the down arrow (or Down) lowers it, never past the
// range. Each move the user makes is reported through `scrolled`; the
// owner writes the buddy's text, as the position is not shown by itself.

#include <QWidget>

class QToolButton;

class CSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButton(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    // Sets the position, brought into the range; no report.
    void SetPos(int position);
    int GetPos() const { return m_pos; }

    // The control the arrows belong to: they sit at its right edge (it is
    // narrowed by their width) and its Up and Down keys move the position.
    void SetBuddy(QWidget* buddy);
    QWidget* GetBuddy() const { return m_buddy; }

    // A move by the user: +1 up, -1 down.
    void Step(int delta);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    void scrolled(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    QWidget* m_buddy = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
};
