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
};

struct DialogControlDef {
    int id;  // -1: a control nobody addresses
    DlgControl type;
    const char* text;
    int x, y, width, height;
};

struct DialogTemplateDef {
    unsigned id;
    const char* title;  // "" for none
    int width, height;
    std::vector<DialogControlDef> controls;
};

// The template of that id; a template without controls when there is none.
const DialogTemplateDef& GetDialogTemplate(unsigned id);
