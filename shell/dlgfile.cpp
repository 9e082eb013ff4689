#include "dlgfile.h"

#include <QCheckBox>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>

#include "commandids.h"

CDlgFile::CDlgFile(bool openFileDialog, QWidget* parent)
    : QFileDialog(parent), m_bOpenFileDialog(openFileDialog)
{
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

    m_lineSeparator = new QFrame(this);
    m_lineSeparator->setFrameShape(QFrame::HLine);
    m_lineSeparator->setFrameShadow(QFrame::Sunken);
    m_btnOption = new QCheckBox(openFileDialog ? QStringLiteral("以追加方式打开") : QStringLiteral("只保存勾选部分"), this);
    m_btnOption->setObjectName(QStringLiteral("option%1").arg(IDC_FILE_OPTION));
    connect(m_btnOption, &QCheckBox::clicked, this, &CDlgFile::OnOptionClicked);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_lineSeparator, row, 0, 1, grid->columnCount());
        grid->addWidget(m_btnOption, row + 1, 0, 1, grid->columnCount());
    }
}

int CDlgFile::exec()
{
    m_btnOption->setChecked(m_nOption != 0);
    return QFileDialog::exec();
}

void CDlgFile::OnOptionClicked()
{
    m_nOption = m_btnOption->isChecked() ? 1 : 0;
}
