#pragma once
// Dialog templates: each dialog's size, title and controls with their ids,
// texts and rectangles in dialog units (the dialog font is 宋体).

#include <vector>

enum class DlgControl {
    Static,         // a text
    Icon,           // the program icon
    EtchedFrame,    // an etched rectangle
    EtchedLine,     // an etched horizontal line
    CheckBox,       // automatic check box, text at the left
    DefPushButton,  // the default push button
    PushButton,     // a push button; id 2 cancels the dialog
    Edit,           // a one-line edit, scrolling horizontally
    GroupBox,       // a titled frame
    AutoCheckBox,   // automatic check box, text at the right
    RadioButton,    // automatic radio button; siblings exclude each other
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
