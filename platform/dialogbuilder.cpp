/*
 * Turns a template's control list into Qt widgets. MakeControl picks a widget for each control
 * type, and CreateDlgControl names it by id so GetDlgItem can find it later. BuildDialogTemplate
 * sets the font and a fixed size, then places each control in dialog units and applies fixes by
 * type. Controls are made in template order, which lets a spin button pair with the control just
 * before it.
 */
#include "dialogbuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

#include "checkcombobox.h"
#include "spinbutton.h"

#include "dialogs.h"
#include "dialogunits.h"

namespace {

// The default push button of id 1 accepts a QDialog, and a plain push button of id 2 rejects it;
// no other id is wired.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// The icon control's size in pixels, which dialog units do not scale.
constexpr int kIconSize = 32;

// The object name that GetDlgItem searches for; id 7 becomes dlgitem7.
QString ItemName(int id)
{
    return QStringLiteral("dlgitem%1").arg(id);
}

QWidget* MakeControl(QWidget* dialog, const DialogControlDef& control)
{
    // Template text is UTF-8; for a drop-down list it holds the items, one per line.
    const QString text = QString::fromUtf8(control.text);
    switch (control.type) {
    case DlgControl::Static: {
        auto* label = new QLabel(text, dialog);
        // Qt bounds a widget's size by its minimum, so a template rectangle narrower than the
        // label's text is widened when it is placed.
        label->setMinimumSize(label->sizeHint());
        return label;
    }
    case DlgControl::Icon: {
        auto* icon = new QLabel(dialog);
        // Every icon control shows the same resource image at 32 pixels, whatever the template's
        // text says.
        icon->setPixmap(QIcon(QStringLiteral(":/images/app/crevon32.png")).pixmap(kIconSize, kIconSize));
        return icon;
    }
    case DlgControl::EtchedFrame:
    case DlgControl::EtchedLine: {
        auto* frame = new QFrame(dialog);
        frame->setFrameShape(control.type == DlgControl::EtchedLine ? QFrame::HLine : QFrame::Box);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    }
    case DlgControl::TreeView: {
        auto* tree = new QTreeWidget(dialog);
        tree->setHeaderHidden(true);
        return tree;
    }
    case DlgControl::FlatCheckBox: return new QCheckBox(text, dialog);
    case DlgControl::CheckBox: {
        auto* box = new QCheckBox(text, dialog);
        box->setLayoutDirection(Qt::RightToLeft);  // the text at the left of the box
        return box;
    }
    case DlgControl::DefPushButton: {
        auto* button = new QPushButton(text, dialog);
        button->setDefault(true);
        button->setAutoDefault(true);
        if (auto* modal = qobject_cast<QDialog*>(dialog); modal && control.id == kIdOk)
            QObject::connect(button, &QPushButton::clicked, modal, &QDialog::accept);
        return button;
    }
    case DlgControl::Edit:
    case DlgControl::ReadOnlyEdit: {
        auto* edit = new QLineEdit(text, dialog);
        edit->setReadOnly(control.type == DlgControl::ReadOnlyEdit);
        return edit;
    }
    case DlgControl::Spin: {
        auto* spin = new CSpinButton(dialog);
        spin->SetRange(control.minimum, control.maximum);
        return spin;
    }
    case DlgControl::GroupBox: {
        // A frame drawn behind the controls it surrounds, never in their way.
        auto* group = new QGroupBox(text, dialog);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    case DlgControl::PushButton: {
        auto* button = new QPushButton(text, dialog);
        // Not auto-default, so focusing this button does not take Enter away from the default
        // button.
        button->setAutoDefault(false);
        if (auto* modal = qobject_cast<QDialog*>(dialog); modal && control.id == kIdCancel)
            QObject::connect(button, &QPushButton::clicked, modal, &QDialog::reject);
        return button;
    }
    case DlgControl::DropDownList: {
        auto* list = new QComboBox(dialog);
        // An empty text leaves the list empty rather than holding a single empty item.
        if (!text.isEmpty())
            list->addItems(text.split(QLatin1Char('\n')));
        return list;
    }
    case DlgControl::CheckComboBox:
        return new CCheckComboBox(dialog);
    case DlgControl::HiddenFrame: {
        auto* frame = new QFrame(dialog);
        frame->setFrameShape(QFrame::Box);
        // The frame exists for its id and geometry but is never shown.
        frame->hide();
        return frame;
    }
    case DlgControl::AutoCheckBox: return new QCheckBox(text, dialog);
    case DlgControl::RadioButton: return new QRadioButton(text, dialog);
    }
    // A type not handled above still yields a plain widget, so callers never get null.
    return new QWidget(dialog);
}

}  // namespace

QWidget* CreateDlgControl(QWidget* dialog, const DialogControlDef& control)
{
    // A negative id leaves the widget unnamed, so GetDlgItem cannot find it.
    QWidget* widget = MakeControl(dialog, control);
    if (control.id >= 0)
        widget->setObjectName(ItemName(control.id));
    return widget;
}

void BuildDialogTemplate(QWidget* dialog, const DialogTemplateDef& dialogTemplate)
{
    // The font is set before the units are measured, because dialog units come from this font.
    dialog->setFont(CDialogUnits::DialogFont());
    const CDialogUnits du(dialog->font());
    // With m_baseX 6 and m_baseY 16, a template of 200 by 100 units gives 300 by 200 pixels.
    dialog->setFixedSize(du.Size(dialogTemplate.width, dialogTemplate.height));
    // An empty title leaves the window title as it was.
    if (*dialogTemplate.title)
        dialog->setWindowTitle(QString::fromUtf8(dialogTemplate.title));
    // The last widget made, used as the spin button's buddy.
    QWidget* previous = nullptr;
    for (const DialogControlDef& control : dialogTemplate.controls) {
        QWidget* widget = CreateDlgControl(dialog, control);
        // Icons keep their 32-pixel size; only their position comes from dialog units.
        if (control.type == DlgControl::Icon) {
            widget->move(du.X(control.x), du.Y(control.y));
            widget->resize(kIconSize, kIconSize);
        } else {
            du.Place(widget, control.x, control.y, control.width, control.height);
        }
        switch (control.type) {
        // A spin button placed first in the template has no control before it and stays unpaired.
        case DlgControl::Spin:
            // Aligned at the right of the control before it.
            if (previous)
                static_cast<CSpinButton*>(widget)->SetBuddy(previous);
            break;
        case DlgControl::GroupBox:
            // Lowered below its siblings so the controls inside it are drawn on top.
            widget->lower();
            break;
        // The height is capped at the closed box's size hint; a shorter template height is kept as
        // it is.
        case DlgControl::DropDownList:
        case DlgControl::CheckComboBox:
            // The template's height is that of the open list.
            widget->resize(widget->width(), std::min(widget->height(), widget->sizeHint().height()));
            break;
        default:
            break;
        }
        // Every control, whatever its type, becomes the buddy candidate for the next one.
        previous = widget;
    }
}

QWidget* GetDlgItem(const QWidget* dialog, int id)
{
    // Only direct children are searched, so a nested widget with the same name is not matched.
    return dialog->findChild<QWidget*>(ItemName(id), Qt::FindDirectChildrenOnly);
}

const DialogControlDef* FindDlgControl(const DialogTemplateDef& dialogTemplate, int id)
{
    // The first match in template order wins, so duplicate ids return the earliest control.
    for (const DialogControlDef& control : dialogTemplate.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}
