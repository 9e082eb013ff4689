// Grid clipboard and drag and drop: the plain-text format written and read,
// copy, cut and paste with their notifications, the drag source and the
// drop handling with its drop target.

#include <gtest/gtest.h>

#include "gridtestsupport.h"
#include "gridtextformat.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <functional>
#include <map>
#include <memory>

// Declared in Qt's namespace so that argument-dependent lookup finds it and gtest prints a QString
// as quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class GridClipboard : public GridHostTest {
protected:
    // Turns selection on first if the fixture switched it off, then ORs in the selected flag so
    // other state bits of the cell survive.
    void SelectCells(std::initializer_list<CGridCellRef> cells)
    {
        if (!grid->IsSelectionAllowed())
            grid->AllowSelection(true);
        for (const CGridCellRef& c : cells)
            grid->SetCellState(c.row, c.col, grid->GetCellState(c.row, c.col) | GRIDSTATE_SELECTED);
    }
    static std::unique_ptr<QMimeData> Text(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }
    // The text FillLikeTheViews puts in each cell, so an unchanged cell reads back as "r,c".
    static QString Default(int row, int col) { return QStringLiteral("%1,%2").arg(row).arg(col); }
    // Every body cell of rows 2 .. 5 and the last row holds `expected`'s
    // text where given and its fill text elsewhere.
    void ExpectCells(const std::map<std::pair<int, int>, QString>& expected, const char* what)
    {
        // Row 31 is the last one: 30 body rows plus the two title rows give rows 0 to 31. Columns
        // 1 to 4 are the body columns of the default five-column fill.
        for (int r : {2, 3, 4, 5, 31})
            for (int c = 1; c < 5; ++c) {
                const auto it = expected.find({r, c});
                EXPECT_EQ(grid->GetCellText(r, c), it != expected.end() ? it->second : Default(r, c))
                    << what << " at " << r << "," << c;
            }
    }
};

TEST_F(GridClipboard, CopyWritesTheSelectedBlock)
{
    struct Case {
        const char* what;
        std::vector<std::pair<CGridCellRef, QString>> cells;  // selected, with their texts
        QString text;
    };
    // The copied text spans the bounding block of the selection: fields join with tabs, rows with
    // line feeds. A selected empty cell is written as a blank, and an unselected cell inside the
    // block as nothing. Example: corners (2,1) and (3,3) give a 2 x 3 block, so "x\t\t\n\t\ty".
    const std::vector<Case> cases = {
        {"two rows of three with an empty cell",
         {{{2, 1}, "a"}, {{2, 2}, ""}, {{2, 3}, "c"}, {{3, 1}, "d"}, {{3, 2}, "e"}, {{3, 3}, "f"}},
         "a\t \tc\nd\te\tf"},
        {"two corner cells", {{{2, 1}, "x"}, {{3, 3}, "y"}}, "x\t\t\n\t\ty"},
        {"one cell with a tab and Chinese", {{{4, 2}, QStringLiteral("甲\t乙")}}, QStringLiteral("甲\t乙")},
    };
    for (const Case& c : cases) {
        // The selection is reset per case, but texts set by earlier cases stay; every cell the
        // expected text shows is set or left empty by the current case.
        grid->AllowSelection(true);
        grid->ClearSelection();
        for (const auto& [cell, text] : c.cells) {
            grid->SetCellText(cell.row, cell.col, text);
            SelectCells({cell});
        }
        std::unique_ptr<QMimeData> data = grid->CopySelection();
        ASSERT_NE(data, nullptr) << c.what;
        EXPECT_EQ(data->text(), c.text) << c.what;
        EXPECT_TRUE(data->hasFormat("text/plain")) << c.what;
    }
    grid->ClearSelection();
    // With nothing selected, no data object is returned at all.
    EXPECT_EQ(grid->CopySelection(), nullptr);
}

TEST_F(GridClipboard, PasteReadsTheTextFromTheStartCell)
{
    enum Setup { PLAIN, LOCKED_NEIGHBOUR, READONLY_NEIGHBOUR, READONLY_START };
    struct Case {
        const char* what;
        QString text;
        CGridCellRef start;
        Setup setup;
        bool result;
        std::map<std::pair<int, int>, QString> cells;
    };
    // Everything after the NUL, including "\tc\nd", is expected to be ignored.
    const QString nul = QString("a\tb") + QChar(0) + QString("\tc\nd");
    const std::vector<Case> cases = {
        {"tab and line feed", "1\t2\n3", {2, 1}, PLAIN, true, {{{2, 1}, "1"}, {{2, 2}, "2"}, {{3, 1}, "3"}}},
        {"commas belong to the field", "a,,b\t0,35", {2, 1}, PLAIN, true, {{{2, 1}, "a,,b"}, {{2, 2}, "0,35"}}},
        {"empty fields keep their places", "\tx\t \ty\t", {2, 1}, PLAIN, true, {{{2, 2}, "x"}, {{2, 4}, "y"}}},
        {"CR LF lines, empty tail", "a\r\nb\r\n", {2, 1}, PLAIN, true, {{{2, 1}, "a"}, {{3, 1}, "b"}}},
        {"lone CR ends a line", "a\rb\r\rc", {2, 1}, PLAIN, true, {{{2, 1}, "a"}, {{3, 1}, "b"}, {{5, 1}, "c"}}},
        {"empty and blank lines leave their rows", "a\n\n  \nb", {2, 1}, PLAIN, true, {{{2, 1}, "a"}, {{5, 1}, "b"}}},
        {"blanks stripped", "  a  \t b c ", {2, 1}, PLAIN, true, {{{2, 1}, "a"}, {{2, 2}, "b c"}}},
        {"text ends at NUL", nul, {2, 1}, PLAIN, true, {{{2, 1}, "a"}, {{2, 2}, "b"}}},
        {"Chinese", QStringLiteral("甲\t乙\n丙"), {2, 1}, PLAIN, true,
         {{{2, 1}, QStringLiteral("甲")}, {{2, 2}, QStringLiteral("乙")}, {{3, 1}, QStringLiteral("丙")}}},
        {"fields past the edges", "a\tb\tc\nd", {31, 3}, PLAIN, true, {{{31, 3}, "a"}, {{31, 4}, "b"}}},
        {"locked target", "1\t2\t3", {2, 1}, LOCKED_NEIGHBOUR, true, {{{2, 1}, "1"}, {{2, 3}, "3"}}},
        {"read-only neighbour", "1\t2", {2, 1}, READONLY_NEIGHBOUR, true, {{{2, 1}, "1"}, {{2, 2}, "2"}}},
        {"read-only start", "1\t2", {2, 1}, READONLY_START, false, {}},
    };
    for (const Case& c : cases) {
        // Fill restores the texts, and the next three lines undo the lock and states that a setup
        // may have left on (2,1) and (2,2), so every case starts alike.
        Fill(30, 5);
        grid->CellAt(2, 2)->locked = 0;
        grid->SetCellState(2, 1, 0);
        grid->SetCellState(2, 2, 0);
        if (c.setup == LOCKED_NEIGHBOUR)
            grid->CellAt(2, 2)->locked = 1;
        if (c.setup == READONLY_NEIGHBOUR)
            grid->SetCellState(2, 2, GRIDSTATE_READONLY);
        if (c.setup == READONLY_START)
            grid->SetCellState(2, 1, GRIDSTATE_READONLY);
        // A locked or read-only neighbour does not fail the paste; only a read-only start cell
        // makes it return false with nothing written. Example "lone CR": lines a, b, empty, c fill
        // rows 2, 3, 5 and leave row 4. At start (31,3), only columns 3 and 4 and no further rows
        // exist, so "c" and "d" are dropped.
        EXPECT_EQ(grid->PasteText(c.start, Text(c.text).get()), c.result) << c.what;
        ExpectCells(c.cells, c.what);
    }
    // Nothing but text is taken.
    QMimeData html;
    html.setHtml("<b>x</b>");
    // Data with only HTML, or no data, is refused.
    EXPECT_FALSE(grid->PasteText({2, 1}, &html));
    EXPECT_FALSE(grid->PasteText({2, 1}, nullptr));
}

TEST_F(GridClipboard, ReadingStopsAtTheLastLineWanted)
{
    // A million lines pasted at the last row: only the first is split.
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += "x\ty\n";
    // The second argument caps the lines and the third the fields per line: with 1 and 1, only "x"
    // of the first line comes back.
    const auto lines = ReadGridText(text, 1, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::vector<QString>{"x"});
    EXPECT_TRUE(ReadGridText(text, 0, 5).empty());
    // Empty text still yields one line, and that line has no fields.
    EXPECT_EQ(ReadGridText(u"", 5, 5).size(), 1u);
    EXPECT_TRUE(ReadGridText(u"", 5, 5)[0].empty());
}

TEST_F(GridClipboard, PasteNotifiesEachWrittenCellAndLeavesItUnselected)
{
    // Four cells are selected, but the paste only writes three, because (3,2) receives an empty
    // field and so keeps its text.
    SelectCells({{2, 1}, {2, 2}, {3, 1}, {3, 2}});
    std::vector<CGridCellRef> reported;
    QObject::connect(grid, &CGridCtrl::CellsPasted,
                     [&](const std::vector<CGridCellRef>& cells) { reported = cells; });
    ASSERT_TRUE(grid->PasteText({2, 1}, Text("1\t2\n3\t").get()));  // (3, 2) gets an empty field
    // Posted messages are delivered before the log is compared, so a posted WM_GRID_CELLCHANGED
    // would show up.
    parent.Flush();
    // Each written cell gets a begin-edit then an end-edit notification, in row-major order of
    // writing.
    const std::vector<RecordedMessage> expected = {
        Notify(GRIDN_BEGINEDIT, 2, 1), Notify(GRIDN_ENDEDIT, 2, 1), Notify(GRIDN_BEGINEDIT, 2, 2),
        Notify(GRIDN_ENDEDIT, 2, 2),   Notify(GRIDN_BEGINEDIT, 3, 1), Notify(GRIDN_ENDEDIT, 3, 1),
    };
    EXPECT_EQ(parent.log, expected);  // no WM_GRID_CELLCHANGED, nor any other message
    for (const CGridCellRef& c : {CGridCellRef(2, 1), CGridCellRef(2, 2), CGridCellRef(3, 1)}) {
        EXPECT_EQ(grid->GetCellState(c.row, c.col) & GRIDSTATE_SELECTED, 0u);
        EXPECT_NE(grid->GetCellState(c.row, c.col) & GRIDSTATE_MODIFIED, 0u);
        EXPECT_FALSE(grid->IsCellSelected(c.row, c.col));
    }
    // The cell left unwritten keeps its selection and stays unmodified.
    EXPECT_TRUE(grid->IsCellSelected(3, 2));
    EXPECT_EQ(grid->GetCellState(3, 2) & GRIDSTATE_MODIFIED, 0u);
    EXPECT_EQ(reported, (std::vector<CGridCellRef>{{2, 1}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(grid->IsGridModified());
}

TEST_F(GridClipboard, CutClearsOnlyTheEditableSelectedCells)
{
    // (3,2) is locked and (4,3) is read-only; the clipboard still receives all nine texts, but
    // only the other seven cells are cleared.
    SelectCells({{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}});
    grid->CellAt(3, 2)->locked = 1;
    grid->SetCellState(4, 3, grid->GetCellState(4, 3) | GRIDSTATE_READONLY);
    QApplication::clipboard()->clear();
    grid->OnCutCmd();
    EXPECT_EQ(QApplication::clipboard()->text(), "2,1\t2,2\t2,3\n3,1\t3,2\t3,3\n4,1\t4,2\t4,3");
    int notified = 0;
    for (const RecordedMessage& m : parent.log)
        notified += m.message == WM_NOTIFY ? 1 : 0;
    EXPECT_EQ(notified, 14);  // a begin and an end for each of the seven cleared cells
    for (int r = 2; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) {
            const bool kept = (r == 3 && c == 2) || (r == 4 && c == 3);
            EXPECT_EQ(grid->GetCellText(r, c), kept ? Default(r, c) : QString()) << r << "," << c;
            // Cleared cells lose their selection and become modified, while the two kept cells
            // stay selected and unmodified.
            EXPECT_EQ(grid->IsCellSelected(r, c), kept) << r << "," << c;
            EXPECT_EQ((grid->GetCellState(r, c) & GRIDSTATE_MODIFIED) != 0, !kept) << r << "," << c;
        }
    // A grid that may not be edited cuts nothing.
    grid->AllowEditing(false);
    grid->OnCutCmd();
    EXPECT_EQ(grid->GetCellText(3, 2), "3,2");
}

TEST_F(GridClipboard, ClipboardRoundTrip)
{
    // Commas and inner blanks stay in their fields; an empty cell, copied
    // as a blank, leaves the cell it lands on as it was.
    SelectCells({{2, 1}, {2, 2}, {3, 1}, {3, 2}});
    grid->SetCellText(2, 1, "a");
    grid->SetCellText(2, 2, QStringLiteral("宽 0.5"));
    grid->SetCellText(3, 1, "");
    grid->OnCopyCmd();
    // (3,1) was emptied, so it goes out as a blank, while unchanged (3,2) goes out with its fill
    // text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\t宽 0.5\n \t3,2"));
    grid->ClearSelection();
    grid->SetCurrentCell(10, 2);
    grid->OnPasteCmd();
    EXPECT_EQ(grid->GetCellText(10, 2), "a");
    EXPECT_EQ(grid->GetCellText(10, 3), QStringLiteral("宽 0.5"));
    // The blank field lands on (11,2) and leaves its text, while (11,3) takes "3,2" and (11,4)
    // lies outside the two-column block.
    EXPECT_EQ(grid->GetCellText(11, 2), "11,2");
    EXPECT_EQ(grid->GetCellText(11, 3), "3,2");
    EXPECT_EQ(grid->GetCellText(11, 4), "11,4");

    // Without a focus cell the paste starts at the top-left body cell in view.
    grid->SetCurrentCell(-1, -1);
    // Two line-downs scroll body rows 2 and 3 out of view under the two fixed title rows, so row 4
    // becomes the top body row.
    grid->OnVScroll(SB_LINEDOWN);
    grid->OnVScroll(SB_LINEDOWN);
    ASSERT_EQ(grid->GetTopLeftBodyCell(), CGridCellRef(4, 1));
    QApplication::clipboard()->setText("top");
    grid->OnPasteCmd();
    EXPECT_EQ(grid->GetCellText(4, 1), "top");
}

TEST_F(GridClipboard, DropHandlingStepByStep)
{
    // The index column at 50 plus two body columns at 100 end at x = 250, so the point (300, 100)
    // hits no cell and (75, 10) hits row 0 of column 1.
    Fill(30, 3);  // the cells end at x = 250, inside the window
    grid->AllowDragDrop(true);
    grid->SetCellState(5, 2, GRIDSTATE_READONLY);
    auto text = Text("d");
    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));
    enum Call { ENTER, OVER, LEAVE, DROP };
    struct Step {
        const char* what;
        Call call;
        const QMimeData* data;
        QPoint point;
        Qt::KeyboardModifiers keys;
        int effect;                 // drop action, or the drop's answer
        CGridCellRef overCell;      // the drag-over cell afterwards
        CGridCellRef highlighted;   // the one cell with the drop highlight, or none
    };
    const QPoint header(75, 10), outside(300, 100);
    // Steps run in order and each one depends on the grid state the previous step left. A
    // read-only cell refuses the drop but leaves the previous over-cell and highlight in place.
    // Leaving keeps the over-cell but drops the highlight. For DROP, the effect column holds the
    // boolean result, true as 1.
    const std::vector<Step> steps = {
        {"no text offered", ENTER, &image, CenterOf(3, 1), {}, Qt::IgnoreAction, {-1, -1}, {-1, -1}},
        {"over a title cell", ENTER, text.get(), header, {}, Qt::IgnoreAction, {-1, 1}, {-1, -1}},
        {"enter with Ctrl copies", ENTER, text.get(), CenterOf(3, 1), Qt::ControlModifier, Qt::CopyAction, {3, 1},
         {3, 1}},
        {"over another cell moves", OVER, text.get(), CenterOf(4, 2), {}, Qt::MoveAction, {4, 2}, {4, 2}},
        {"over a read-only cell", OVER, text.get(), CenterOf(5, 2), {}, Qt::IgnoreAction, {4, 2}, {4, 2}},
        {"over nothing", OVER, text.get(), outside, {}, Qt::IgnoreAction, {-1, -1}, {-1, -1}},
        {"back over a cell", OVER, text.get(), CenterOf(4, 1), {}, Qt::MoveAction, {4, 1}, {4, 1}},
        {"leave keeps the cell", LEAVE, nullptr, {}, {}, 0, {4, 1}, {-1, -1}},
        {"enter again", ENTER, text.get(), CenterOf(2, 1), {}, Qt::MoveAction, {2, 1}, {2, 1}},
        {"drop pastes", DROP, text.get(), CenterOf(2, 1), {}, true, {2, 1}, {-1, -1}},
    };
    for (const Step& s : steps) {
        int answer = 0;
        switch (s.call) {
        case ENTER: answer = grid->HandleDragEnter(s.data, s.keys, s.point); break;
        case OVER: answer = grid->HandleDragOver(s.data, s.keys, s.point); break;
        case LEAVE: grid->HandleDragLeave(); break;
        case DROP: answer = grid->HandleDrop(s.data, Qt::MoveAction, s.point); break;
        }
        EXPECT_EQ(answer, s.effect) << s.what;
        EXPECT_EQ(grid->GetDragOverCell(), s.overCell) << s.what;
        // Every cell is scanned, so exactly one highlighted cell, or none, is accepted.
        for (int r = 0; r < grid->GetNumRows(); ++r)
            for (int c = 0; c < grid->GetNumCols(); ++c)
                EXPECT_EQ((grid->GetCellState(r, c) & GRIDSTATE_DROPHILITED) != 0, s.highlighted == CGridCellRef(r, c))
                    << s.what << " at " << r << "," << c;
    }
    EXPECT_EQ(grid->GetCellText(2, 1), "d");
    // After the drop, the grid's mouse mode is back to idle.
    EXPECT_EQ(grid->GetMouseMode(), GMM_IDLE);

    // Switched off, nothing is taken.
    grid->AllowDragDrop(false);
    EXPECT_EQ(grid->HandleDragEnter(text.get(), {}, CenterOf(3, 1)), Qt::IgnoreAction);
    EXPECT_EQ(grid->HandleDragOver(text.get(), {}, CenterOf(3, 1)), Qt::IgnoreAction);
    EXPECT_FALSE(grid->HandleDrop(text.get(), Qt::MoveAction, CenterOf(2, 1)));
}

// A drag whose drop lands on the same grid at `target`.
CGridCtrl::DragRunner DropOnto(CGridCtrl* grid, QPoint target, Qt::DropAction* seen = nullptr)
{
    // Stands in for the drag loop. It receives the copied data and the allowed actions, plays an
    // enter and a drop on the same grid at target, and returns the action the grid then uses to
    // decide whether to clear the source cells.
    return [grid, target, seen](std::unique_ptr<QMimeData> data, Qt::DropActions allowed) {
        EXPECT_EQ(allowed, Qt::CopyAction | Qt::MoveAction);
        EXPECT_EQ(grid->GetMouseMode(), GMM_DRAGGING);
        const Qt::DropAction effect = grid->HandleDragEnter(data.get(), {}, target);
        if (seen)
            *seen = effect;
        // A refused drop reports IgnoreAction, which FailedDropClearsNothing expects to leave the
        // source cells untouched.
        return grid->HandleDrop(data.get(), effect, target) ? effect : Qt::IgnoreAction;
    };
}

TEST_F(GridClipboard, MoveOntoOverlappingCellsKeepsThePastedTexts)
{
    grid->AllowDragDrop(true);
    SelectCells({{2, 1}, {2, 2}, {3, 1}, {3, 2}});
    grid->SetCellText(2, 1, "p");
    grid->SetCellText(2, 2, "q");
    grid->SetCellText(3, 1, "r");
    grid->SetCellText(3, 2, "s");
    // The 2 x 2 block moves one row down and one column right, so its own cell (3,2) is a target.
    // It ends up holding "p" instead of being cleared, and only (2,1), (2,2) and (3,1) are
    // emptied.
    grid->SetDragRunner(DropOnto(grid, CenterOf(3, 2)));
    grid->StartDrag();
    // The begin-drag notification names the top-left selected cell.
    EXPECT_EQ(parent.log.front(), Notify(GRIDN_BEGINDRAG, 2, 1));
    EXPECT_EQ(grid->GetCellText(3, 2), "p");
    EXPECT_EQ(grid->GetCellText(3, 3), "q");
    EXPECT_EQ(grid->GetCellText(4, 2), "r");
    EXPECT_EQ(grid->GetCellText(4, 3), "s");
    EXPECT_EQ(grid->GetCellText(2, 1), "");
    EXPECT_EQ(grid->GetCellText(2, 2), "");
    EXPECT_EQ(grid->GetCellText(3, 1), "");
    EXPECT_EQ(grid->GetSelectedCount(), 0u);
}

TEST_F(GridClipboard, FailedDropClearsNothing)
{
    grid->AllowDragDrop(true);
    SelectCells({{2, 1}, {2, 2}});
    grid->SetCellState(6, 3, GRIDSTATE_READONLY);
    Qt::DropAction seen = Qt::CopyAction;
    // (6,3) is read-only, so the enter already answers IgnoreAction and the drop fails.
    grid->SetDragRunner(DropOnto(grid, CenterOf(6, 3), &seen));
    grid->StartDrag();
    EXPECT_EQ(seen, Qt::IgnoreAction);
    EXPECT_EQ(grid->GetCellText(2, 1), "2,1");
    EXPECT_EQ(grid->GetCellText(2, 2), "2,2");
    EXPECT_EQ(grid->GetCellText(6, 3), "6,3");

    // Through the drop target: the refused drop is not accepted, so a moving
    // source keeps its text.
    auto text = Text("z");
    // The events go to the viewport, since that is the widget the drop target makes accept drops.
    QWidget* client = grid->viewport();
    QDragEnterEvent enter(CenterOf(6, 3), Qt::CopyAction | Qt::MoveAction, text.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(client, &enter);
    QDropEvent refused(QPointF(CenterOf(6, 3)), Qt::CopyAction | Qt::MoveAction, text.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(client, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(grid->GetCellText(6, 3), "6,3");

    // A new drag: the enter is taken even over a cell refusing the text, so
    // that the moves keep coming.
    QDragEnterEvent again(CenterOf(6, 3), Qt::CopyAction | Qt::MoveAction, text.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(client, &again);
    // The enter event is accepted with IgnoreAction even over the refusing cell, so that move
    // events keep arriving.
    EXPECT_TRUE(again.isAccepted());
    EXPECT_EQ(again.dropAction(), Qt::IgnoreAction);
    QDragMoveEvent move(CenterOf(7, 3), Qt::CopyAction | Qt::MoveAction, text.get(), Qt::LeftButton,
                        Qt::ControlModifier);
    QCoreApplication::sendEvent(client, &move);
    EXPECT_TRUE(move.isAccepted());
    // Ctrl during the move selects copy, while the drop without modifiers reports a move.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(CenterOf(7, 3)), Qt::CopyAction | Qt::MoveAction, text.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(client, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    EXPECT_EQ(grid->GetCellText(7, 3), "z");
}

TEST_F(GridClipboard, DragIsOffUnlessAllowed)
{
    // Drag and drop is not allowed by default here, so StartDrag must neither call the runner nor
    // log a begin-drag notification.
    SelectCells({{2, 1}});
    bool ran = false;
    grid->SetDragRunner([&](std::unique_ptr<QMimeData>, Qt::DropActions) {
        ran = true;
        return Qt::MoveAction;
    });
    grid->StartDrag();
    EXPECT_FALSE(ran);
    EXPECT_EQ(grid->GetCellText(2, 1), "2,1");
    EXPECT_TRUE(parent.log.empty());
}

TEST_F(GridClipboard, DropTargetAttachesOnce)
{
    CGridDropTarget& target = grid->GetDropTarget();
    // The grid registers its drop target on creation; a second attach, or an attach to null, is
    // refused.
    EXPECT_TRUE(target.IsRegistered());
    EXPECT_TRUE(grid->viewport()->acceptDrops());
    EXPECT_FALSE(target.AttachGrid(grid));
    EXPECT_FALSE(CGridDropTarget().AttachGrid(nullptr));
    QWidget other;
    auto text = Text("x");
    // The target ignores drags over any widget other than the grid's viewport, and while scrolling
    // it picks copy with Ctrl and move without.
    EXPECT_EQ(target.OnDragEnter(&other, text.get(), {}, {}), Qt::IgnoreAction);
    EXPECT_EQ(target.OnDragScroll(grid->viewport(), Qt::ControlModifier, {}), Qt::CopyAction);
    EXPECT_EQ(target.OnDragScroll(grid->viewport(), {}, {}), Qt::MoveAction);
    EXPECT_EQ(target.OnDragScroll(&other, {}, {}), Qt::IgnoreAction);
    target.Revoke();
    EXPECT_FALSE(target.IsRegistered());
    EXPECT_FALSE(grid->viewport()->acceptDrops());
    // Revoke stops the viewport from accepting drops, after which attaching the grid succeeds
    // again.
    EXPECT_TRUE(target.AttachGrid(grid));
}

}  // namespace
