/*
 * Runs the save-images dialog: DoModal loads the stored settings into the member fields, copies
 * them into the controls through UpdateData, then runs the modal loop. Clicking either target
 * radio button reads the controls back into the members and enables or disables the folder
 * controls. OK checks the folder for the bitmap-files target, creating it if needed, before
 * writing the members to the settings file.
 */
#include "dlgbmpset.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "bmpsettings.h"
#include "commandids.h"
#include "dialogbuilder.h"
#include "dialogs.h"
#include "folderbrowser.h"
#include "messagebox.h"

namespace {

QAbstractButton* Button(const QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
}

}  // namespace

CDlgBmpSet::CDlgBmpSet(QWidget* parent) : QDialog(parent)
{
    BuildDialogTemplate(this, GetDialogTemplate(IDD_SAVE_IMAGES));
    connect(Button(this, IDC_BMP_BROWSE), &QAbstractButton::clicked, this, &CDlgBmpSet::OnBrowse);
    connect(Button(this, IDC_BMP_TARGET_FILES), &QAbstractButton::clicked, this, &CDlgBmpSet::UpdateControls);
    connect(Button(this, IDC_BMP_TARGET_WORD), &QAbstractButton::clicked, this, &CDlgBmpSet::UpdateControls);
}

int CDlgBmpSet::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDlgBmpSet::OnInitDialog()
{
    LoadSettings();
    UpdateData(false);
    UpdateControls();
}

void CDlgBmpSet::UpdateData(bool save)
{
    // Each check box is bound to its member by reference, so one table serves both directions of
    // the exchange.
    struct Check {
        int id;
        int32_t& value;
    };
    const Check checks[] = {{IDC_BMP_RULER, m_bRuler},
                            {IDC_BMP_WIDTH_VALUE, m_bWidthValue},
                            {IDC_BMP_WIDTH_MARK, m_bWidthMark},
                            {IDC_BMP_POINT_INFO, m_bPointInfo}};
    auto* folder = qobject_cast<QLineEdit*>(GetDlgItem(this, IDC_BMP_FOLDER));
    QAbstractButton* files = Button(this, IDC_BMP_TARGET_FILES);
    QAbstractButton* word = Button(this, IDC_BMP_TARGET_WORD);
    if (save) {
        for (const Check& c : checks)
            c.value = Button(this, c.id)->isChecked() ? 1 : 0;
        m_strFolder = folder->text();
        m_nTarget = files->isChecked() ? 0 : word->isChecked() ? 1 : -1;
        return;
    }
    for (const Check& c : checks)
        Button(this, c.id)->setChecked(c.value != 0);
    folder->setText(m_strFolder);
    if (m_nTarget == 0 || m_nTarget == 1) {
        (m_nTarget == 0 ? files : word)->setChecked(true);
    } else {
        // Neither radio button chosen.
        files->setAutoExclusive(false);
        word->setAutoExclusive(false);
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so
        // exclusivity is off for both buttons around these two calls and restored after.
        files->setChecked(false);
        word->setChecked(false);
        files->setAutoExclusive(true);
        word->setAutoExclusive(true);
    }
}

void CDlgBmpSet::UpdateControls()
{
    UpdateData(true);
    // Reading the controls first keeps m_nTarget current; any target but TARGET_WORD, including
    // none (-1), leaves the folder field and browse button enabled.
    const bool files = m_nTarget != TARGET_WORD;
    GetDlgItem(this, IDC_BMP_FOLDER)->setEnabled(files);
    GetDlgItem(this, IDC_BMP_BROWSE)->setEnabled(files);
}

void CDlgBmpSet::OnBrowse()
{
    const QString folder = BrowseForFolder(this);
    // An empty answer, as from a cancelled browse, leaves the field as it was.
    if (!folder.isEmpty())
        qobject_cast<QLineEdit*>(GetDlgItem(this, IDC_BMP_FOLDER))->setText(folder);
}

void CDlgBmpSet::LoadSettings()
{
    BmpSettings settings;
    if (!ReadBmpSettings(settings)) {
        // With no readable settings, the current member values are written out as the settings and
        // kept, so the controls show those.
        SaveSettings();
        return;
    }
    m_bRuler = settings.ruler;
    m_bWidthMark = settings.widthMark;
    m_bWidthValue = settings.widthValue;
    m_bPointInfo = settings.pointInfo;
    m_nTarget = settings.target;
    m_strFolder = QString::fromUtf8(settings.folder);
    // A stored folder that is gone gives way to the home folder.
    if (!QFileInfo(m_strFolder).isDir())
        m_strFolder = QDir::homePath();
}

void CDlgBmpSet::SaveSettings()
{
    BmpSettings settings;
    settings.ruler = m_bRuler;
    settings.widthMark = m_bWidthMark;
    settings.widthValue = m_bWidthValue;
    settings.pointInfo = m_bPointInfo;
    settings.target = m_nTarget;
    // toStdString gives UTF-8, matching the fromUtf8 in LoadSettings.
    settings.folder = m_strFolder.toStdString();
    WriteBmpSettings(settings);
}

void CDlgBmpSet::OnOK()
{
    UpdateData(true);
    if (m_nTarget == TARGET_IMAGE_FILES) {
        // QDir::mkdir makes only the last level, so a path whose parent is missing is still no
        // folder and the question below follows.
        if (!QFileInfo(m_strFolder).isDir() && !m_strFolder.isEmpty())
            QDir().mkdir(m_strFolder);
        if (!QFileInfo(m_strFolder).isDir()) {
            // Yes keeps the dialog open to correct the folder; No or Cancel closes it as rejected,
            // with nothing saved.
            if (CrevonMessageBox(QStringLiteral("路径设置设置有误，是否重新设置？"), MB_YESNOCANCEL | MB_ICONQUESTION, this)
                == IDYES)
                return;
            reject();
            return;
        }
    }
    SaveSettings();
    // QDialog::accept is named because accept() itself is overridden to come here.
    QDialog::accept();
}
