#include "dialogbuilder.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs.h"
#include "dialogunits.h"

namespace {

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIconSize = 32;

QString ItemName(int id)
{
    return QStringLiteral("dlgitem%1").arg(id);
}

QWidget* MakeControl(QWidget* dialog, const DialogControlDef& control)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.type) {
    case DlgControl::Static: {
        auto* label = new QLabel(text, dialog);
        label->setMinimumSize(label->sizeHint());
        return label;
    }
    case DlgControl::Icon: {
        auto* icon = new QLabel(dialog);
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
    case DlgControl::PushButton: {
        auto* button = new QPushButton(text, dialog);
        button->setAutoDefault(false);
        if (auto* modal = qobject_cast<QDialog*>(dialog); modal && control.id == kIdCancel)
            QObject::connect(button, &QPushButton::clicked, modal, &QDialog::reject);
        return button;
    }
    case DlgControl::Edit: return new QLineEdit(dialog);
    case DlgControl::GroupBox: return new QGroupBox(text, dialog);
    case DlgControl::AutoCheckBox: return new QCheckBox(text, dialog);
    case DlgControl::RadioButton: return new QRadioButton(text, dialog);
    }
    return new QWidget(dialog);
}

}  // namespace

QWidget* CreateDlgControl(QWidget* dialog, const DialogControlDef& control)
{
    QWidget* widget = MakeControl(dialog, control);
    if (control.id >= 0)
        widget->setObjectName(ItemName(control.id));
    return widget;
}

void BuildDialogTemplate(QWidget* dialog, const DialogTemplateDef& dialogTemplate)
{
    dialog->setFont(CDialogUnits::DialogFont());
    const CDialogUnits du(dialog->font());
    dialog->setFixedSize(du.Size(dialogTemplate.width, dialogTemplate.height));
    if (*dialogTemplate.title)
        dialog->setWindowTitle(QString::fromUtf8(dialogTemplate.title));
    for (const DialogControlDef& control : dialogTemplate.controls) {
        QWidget* widget = CreateDlgControl(dialog, control);
        if (control.type == DlgControl::Icon) {
            widget->move(du.X(control.x), du.Y(control.y));
            widget->resize(kIconSize, kIconSize);
        } else {
            du.Place(widget, control.x, control.y, control.width, control.height);
        }
    }
}

QWidget* GetDlgItem(const QWidget* dialog, int id)
{
    return dialog->findChild<QWidget*>(ItemName(id), Qt::FindDirectChildrenOnly);
}

const DialogControlDef* FindDlgControl(const DialogTemplateDef& dialogTemplate, int id)
{
    for (const DialogControlDef& control : dialogTemplate.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}
