#pragma once
// A drop-down list with a check box in front of every item. An item's tick
// is its data (0 not ticked, 1 ticked). Clicking an item toggles it and
// leaves the list open; the space key toggles the highlighted item. The box
// never takes a selection from its list: its closed face shows the names of
// the ticked items joined by the list separator.

#include <QComboBox>
#include <QString>

class CCheckComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CCheckComboBox(QWidget* parent = nullptr);

    // Stores the state as the item's data and redraws the face; the index,
    // or -1 when there is no such item.
    int SetItemChecked(int index, int state);
    // The item's data; -1 when there is no such item.
    int IsItemChecked(int index) const;

    // The text of the closed box: the ticked names in list order.
    QString CheckedText();
    // The list separator the text is joined by (at most 10 characters;
    // trailing blanks are dropped and one blank added; ";" when empty).
    void SetListSeparator(const QString& separator);

    // Heights of one list item and width of its check box, from the font.
    int ItemHeight() const;
    int CheckBoxWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCheckedText();
    void Toggle(int index);

    QString m_strText;
    QString m_separator = QStringLiteral(",");
    bool m_bTextUpdated = false;
};
