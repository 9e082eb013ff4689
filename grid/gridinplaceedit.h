#pragma once
// The grid's in-place text editor: one per edit, over the edited cell. It
// ends when it loses the keyboard focus (or is finished by the grid), tells
// the grid its text and ending key once, and then deletes itself.

#include <QLineEdit>
#include <QPointer>

class CGridCtrl;

class CGridInPlaceEdit : public QLineEdit {
    Q_OBJECT

public:
    // rect: the editor's rectangle in the grid's client area. firstKey: the
    // key that began the edit (VK_LBUTTON for a click).
    CGridInPlaceEdit(CGridCtrl* grid, const QRect& rect, Qt::Alignment align, unsigned id, int row, int col,
                     const QString& initialText, unsigned firstKey);

    // Tells the grid the text and the ending key; only the first call acts.
    void FinishEdit();
    bool IsFinished() const { return m_finished; }
    unsigned LastKey() const { return m_lastKey; }
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    unsigned Id() const { return m_id; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Text of an input method is typed text: the editor grows to it.
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    // A typed character (what WM_CHAR carries).
    void OnChar(unsigned ch);
    // Ends editing with a key: the focus goes back to the grid.
    void EndWithKey(unsigned key, Qt::KeyboardModifiers mods);
    void GrowToText();

    QPointer<CGridCtrl> m_grid;
    unsigned m_id;
    int m_row;
    int m_col;
    QString m_initialText;
    unsigned m_lastKey = 0;
    Qt::KeyboardModifiers m_lastModifiers;
    bool m_bExitOnArrows;
    bool m_finished = false;
    QRect m_rect;
};
