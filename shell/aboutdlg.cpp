#include "aboutdlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "commandids.h"
#include "dialogunits.h"
#include "resstrings.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于本软件"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du(font());
    setFixedSize(du.Size(235, 103));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/images/app/crevon32.png")).pixmap(32, 32));
    icon->move(du.X(11), du.Y(17));
    icon->resize(32, 32);

    const struct {
        QString text;
        int x, y, w, h;
    } lines[] = {
        {QString::fromUtf8(GetAppTitle()), 50, 16, 109, 8},
        {QStringLiteral("(Q-4471)"), 50, 29, 33, 8},
        {QStringLiteral("版本 1.0"), 50, 42, 89, 8},
    };
    for (const auto& line : lines) {
        auto* label = new QLabel(line.text, this);
        du.Place(label, line.x, line.y, line.w, line.h);
        label->setMinimumHeight(label->sizeHint().height());
    }

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("IDOK"));
    du.Place(close, 91, 82, 50, 14);
    close->setDefault(true);
    close->setAutoDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
