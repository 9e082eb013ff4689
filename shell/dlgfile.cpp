/*
 * Sets up Qt's file dialog for opening or saving, then appends the separator line and option check
 * box from the IDD_FILE_OPTION template below its standard controls. The check box and m_nOption
 * are kept in step both ways: exec loads the box from m_nOption, and each click writes the box's
 * state back. Callers can therefore preset m_nOption and read it after exec returns.
 */
#include "dlgfile.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>

#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"

CDlgFile::CDlgFile(bool openFileDialog, QWidget* parent)
    : QFileDialog(parent), m_bOpenFileDialog(openFileDialog)
{
    // Only the non-native dialog gives the widget tree, the QGridLayout and the QFileSystemModel
    // that the code below reaches into.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);
    if (openFileDialog) {
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFiles);
        setNameFilters({QStringLiteral("数据文件(*.trb)"), QStringLiteral("所有文件(*.*)")});
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilters({QStringLiteral("数据文件(*.trb)")});
        setDefaultSuffix(QStringLiteral("trb"));
    }

    // "所有文件(*.*)" shows every file, names without a dot as well.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        if (filter.endsWith(QStringLiteral("(*.*)")))
            if (auto* model = findChild<QFileSystemModel*>())
                model->setNameFilters({QStringLiteral("*")});
    });

    // The option template's line and check box below the standard controls;
    // an open dialog gives the box its own text.
    const DialogTemplateDef& option = GetDialogTemplate(IDD_FILE_OPTION);
    m_lineSeparator = static_cast<QFrame*>(CreateDlgControl(this, *FindDlgControl(option, IDC_FILE_SEPARATOR)));
    m_btnOption = static_cast<QCheckBox*>(CreateDlgControl(this, *FindDlgControl(option, int(IDC_FILE_OPTION))));
    if (openFileDialog)
        m_btnOption->setText(QStringLiteral("以追加方式打开"));
    connect(m_btnOption, &QCheckBox::clicked, this, &CDlgFile::OnOptionClicked);
    // With a grid layout the line and the box take two new rows below the last one, each spanning
    // every column; any other layout leaves them created but unplaced.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_lineSeparator, row, 0, 1, grid->columnCount());
        grid->addWidget(m_btnOption, row + 1, 0, 1, grid->columnCount(), Qt::AlignLeft | Qt::AlignAbsolute);
    }
}

int CDlgFile::exec()
{
    // Loaded on every exec, so a value set between runs shows in the box.
    m_btnOption->setChecked(m_nOption != 0);
    return QFileDialog::exec();
}

void CDlgFile::OnOptionClicked()
{
    m_nOption = m_btnOption->isChecked() ? 1 : 0;
}
