/*
 * Builds the accelerator table once, on the first call. Several keys share one command, such as
 * Ctrl+Z and Alt+Backspace both sending undo, so looking up a command can give more than one key
 * sequence.
 */
#include "accelerators.h"

#include "commandids.h"

const std::vector<AcceleratorDef>& GetAccelerators()
{
    static const std::vector<AcceleratorDef> table = {
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+S", ID_FILE_SAVE},
        {"Ctrl+P", ID_FILE_PRINT},
        {"Ctrl+Z", ID_EDIT_UNDO},
        {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+X", ID_EDIT_CUT},
        {"Shift+Del", ID_EDIT_CUT},
        {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+Ins", ID_EDIT_COPY},
        {"Ctrl+V", ID_EDIT_PASTE},
        {"Shift+Ins", ID_EDIT_PASTE},
        {"F6", ID_NEXT_PANE},
        {"Shift+F6", ID_PREV_PANE},
        {"F1", ID_HELP},
        {"Shift+F1", ID_CONTEXT_HELP},
    };
    return table;
}
