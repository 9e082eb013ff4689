#pragma once
// Dialog templates: each dialog's size, title and controls with their ids,
// texts and rectangles in dialog units (the dialog font is 宋体).

#include <vector>

enum class DlgControl {
    Static,         // a text
    Icon,           // the program icon
    EtchedFrame,    // an etched rectangle
    EtchedLine,     // an etched horizontal line
    TreeView,       // a tree of items
    FlatCheckBox,   // automatic check box with flat look, text at the right
    CheckBox,       // automatic check box, text at the left
    DefPushButton,  // the default push button
    // Kinds of the page-settings page and the save-images dialog.
    Edit,           // a one-line text edit, scrolling horizontally
    ReadOnlyEdit,   // a bordered, read-only edit
    Spin,           // up-down arrows at the right of the control before it
    GroupBox,       // a titled frame
    PushButton,     // a plain push button; id 2 cancels the dialog
    DropDownList,   // a drop-down list; its items are the text's lines
    CheckComboBox,  // a drop-down list with a check box at each item
    HiddenFrame,    // an invisible black frame marking an area
    AutoCheckBox,   // automatic check box, text at the right
    RadioButton,    // automatic radio button; siblings exclude each other
};

struct DialogControlDef {
    int id;  // -1: a control nobody addresses
    DlgControl type;
    const char* text;
    int x, y, width, height;
    int minimum = 0, maximum = 0;  // Spin: the range
};

struct DialogTemplateDef {
    unsigned id;
    const char* title;  // "" for none
    int width, height;
    std::vector<DialogControlDef> controls;
};

// The template of that id; a template without controls when there is none.
const DialogTemplateDef& GetDialogTemplate(unsigned id);
