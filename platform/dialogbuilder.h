#pragma once
// Builds a dialog's controls from its template (res/dialogs.h): the dialog
// font, a fixed size, and every control at its rectangle in dialog units.
// A control with an id is named "dlgitem<id>"; the default push button of
// id 1 closes a QDialog with accept, as OK does.

class QWidget;
struct DialogControlDef;
struct DialogTemplateDef;

void BuildDialogTemplate(QWidget* dialog, const DialogTemplateDef& dialogTemplate);

// The control of that id on a dialog built from a template; null when none.
QWidget* GetDlgItem(const QWidget* dialog, int id);

// One control of a template, made on `dialog` and named, for dialogs that
// place it themselves.
QWidget* CreateDlgControl(QWidget* dialog, const DialogControlDef& control);
// The template's control of that id; null when none.
const DialogControlDef* FindDlgControl(const DialogTemplateDef& dialogTemplate, int id);
