/*
 * Builds the print-setup dialog from two tabs: a printer tab made here and the page tab
 * CDlgPrintPage, plus default, OK and Cancel buttons. The printer tab has a printer list that
 * always ends with the PDF entry, a paper list refilled whenever the printer changes, and the
 * orientation buttons. On the first show, the page's settings are read from the application's
 * print-settings store, or written there when reading fails, and then pushed into the page's
 * controls. Every tab change and the default button pass the orientation on to the page's preview
 * size. accept reads the page's controls back into its settings, writes them, and copies printer,
 * size, paper code and orientation into the shared PrinterDefaults before closing.
 */
#include "dlgprintset.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "crevonappcore.h"
#include "dialogunits.h"
#include "dlgprintpage.h"
#include "printdlgids.h"
#include "printerdefaults.h"

// Shared by every dialog for the life of the process: the constructor opens this tab, and
// OnSelchangeTab records each change.
int CDlgPrintSet::s_nLastPrintTab = 0;

namespace {

// The paper-size list's entries carry their page size and their code.
constexpr int kPaperCodeRole = Qt::UserRole + 1;

// The object name dlgitemN ties a control to its numeric id, so it can be found by name; id 1
// gives "dlgitem1", the name the OK button takes.
QString ItemName(int id)
{
    return QStringLiteral("dlgitem%1").arg(id);
}

// A titled group box carrying the object name of its id; the title is read as UTF-8.
QGroupBox* Group(int id, const char* title, QWidget* parent)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    group->setObjectName(ItemName(id));
    return group;
}

}  // namespace

// Walks every predefined QPageSize id below LastPageSize and keeps the sizes whose windowsId is
// positive, that is, those with a paper code. FillPaperSizes falls back to this list when a
// printer reports no sizes.
QList<QPageSize> PdfPaperSizes()
{
    QList<QPageSize> sizes;
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (size.windowsId() > 0)
            sizes << size;
    }
    return sizes;
}

// m_page is created without a parent; addTab makes the tab widget its parent. The saved tab index
// is applied before currentChanged is connected, so opening never calls OnSelchangeTab; showEvent
// calls ShowTab instead.
CDlgPrintSet::CDlgPrintSet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印设置"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/images/app/crevon32.png"));
    setWindowIcon(icon);
    setFont(CDialogUnits::DialogFont());

    m_tab = new QTabWidget(this);
    m_tab->setObjectName(ItemName(IDC_PRINT_TAB));
    m_page = new CDlgPrintPage;
    m_tab->addTab(CreatePrinterTab(), QStringLiteral(" 打印"));
    m_tab->addTab(m_page, QStringLiteral(" 页面"));
    m_tab->setCurrentIndex(s_nLastPrintTab);
    connect(m_tab, &QTabWidget::currentChanged, this, &CDlgPrintSet::OnSelchangeTab);

    m_btnDefault = new QPushButton(QStringLiteral("默认"), this);
    m_btnDefault->setObjectName(ItemName(IDC_PRINT_DEFAULT));
    // Only OK is the default button, so Enter on the dialog means OK; Default and Cancel do not
    // become default when they take focus.
    m_btnDefault->setAutoDefault(false);
    connect(m_btnDefault, &QPushButton::clicked, this, &CDlgPrintSet::OnDefault);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(ItemName(1));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDlgPrintSet::accept);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(ItemName(2));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CDlgPrintSet::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* CDlgPrintSet::CreatePrinterTab()
{
    auto* tab = new QWidget;
    const PrinterDefaults& defaults = AppPrinterDefaults();

    QGroupBox* printer = Group(IDC_PRINT_GROUP_PRINTER, "打印机", tab);
    m_printerList = new QComboBox(printer);
    m_printerList->setObjectName(ItemName(IDC_PRINT_PRINTER_LIST));
    m_printerList->addItems(QPrinterInfo::availablePrinterNames());
    m_printerList->addItem(PdfPrinterName());
    // An empty saved printer name selects the PDF entry. A saved name no longer listed makes
    // findText give -1, and the next line then falls back to the PDF entry too.
    const int current = defaults.printerName.isEmpty() ? m_printerList->count() - 1
                                                       : m_printerList->findText(defaults.printerName);
    m_printerList->setCurrentIndex(current >= 0 ? current : m_printerList->count() - 1);
    auto* printerForm = new QFormLayout(printer);
    printerForm->addRow(QStringLiteral("名称:"), m_printerList);

    QGroupBox* paper = Group(IDC_PRINT_GROUP_PAPER, "纸张", tab);
    m_paperList = new QComboBox(paper);
    m_paperList->setObjectName(ItemName(IDC_PRINT_PAPER_LIST));
    m_sourceList = new QComboBox(paper);
    m_sourceList->setObjectName(ItemName(IDC_PRINT_SOURCE_LIST));
    m_sourceList->addItem(QStringLiteral("自动选择"));
    m_sourceList->setEnabled(false);
    auto* paperForm = new QFormLayout(paper);
    paperForm->addRow(QStringLiteral("大小:"), m_paperList);
    paperForm->addRow(QStringLiteral("来源:"), m_sourceList);
    // Runs after both lists exist, because FillPaperSizes reads the selected printer.
    FillPaperSizes(DefaultPaperCode());
    connect(m_printerList, &QComboBox::currentIndexChanged, this,
            [this] { FillPaperSizes(SelectedPaperCode()); });

    QGroupBox* orientation = Group(IDC_PRINT_GROUP_ORIENTATION, "方向", tab);
    m_portrait = new QRadioButton(QStringLiteral("纵向"), orientation);
    m_portrait->setObjectName(ItemName(IDC_PRINT_PORTRAIT));
    m_landscape = new QRadioButton(QStringLiteral("横向"), orientation);
    m_landscape->setObjectName(ItemName(IDC_PRINT_LANDSCAPE));
    (defaults.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* orientationBox = new QVBoxLayout(orientation);
    orientationBox->addWidget(m_portrait);
    orientationBox->addWidget(m_landscape);

    auto* layout = new QGridLayout(tab);
    layout->addWidget(printer, 0, 0, 1, 2);
    layout->addWidget(paper, 1, 0);
    layout->addWidget(orientation, 1, 1);
    layout->setRowStretch(2, 1);
    return tab;
}

void CDlgPrintSet::FillPaperSizes(int16_t keep)
{
    // The PDF entry (an empty name) and a printer that reports no sizes both get the PdfPaperSizes
    // list.
    QList<QPageSize> sizes;
    if (!SelectedPrinterName().isEmpty())
        sizes = QPrinterInfo::printerInfo(SelectedPrinterName()).supportedPageSizes();
    if (sizes.isEmpty())
        sizes = PdfPaperSizes();
    // The paper list sends no signals while it is cleared, refilled and reselected.
    const QSignalBlocker block(m_paperList);
    m_paperList->clear();
    // Only a size with a code can be stored.
    for (const QPageSize& size : sizes) {
        const int code = size.windowsId();
        // Codes must fit the int16_t that SelectedPaperCode returns. A code already in the list is
        // skipped, so of two sizes sharing a code only the first gets an entry.
        if (code > 0 && code <= INT16_MAX && m_paperList->findData(code, kPaperCodeRole) < 0) {
            m_paperList->addItem(size.name(), QVariant::fromValue(size));
            m_paperList->setItemData(m_paperList->count() - 1, code, kPaperCodeRole);
        }
    }
    // A code the list lacks stays offered and chosen, named after the size
    // it prints on (and the code, when that is not the size's own).
    int selected = m_paperList->findData(int(keep), kPaperCodeRole);
    if (selected < 0) {
        // When the size that PageSizeFromPaperCode yields carries a different code of its own, the
        // entry is named "size name (code)", so the kept code stays visible.
        const QPageSize size = PageSizeFromPaperCode(keep);
        const QString name = size.windowsId() == keep ? size.name()
                                                      : QStringLiteral("%1 (%2)").arg(size.name()).arg(keep);
        m_paperList->addItem(name, QVariant::fromValue(size));
        selected = m_paperList->count() - 1;
        m_paperList->setItemData(selected, int(keep), kPaperCodeRole);
    }
    m_paperList->setCurrentIndex(selected);
}

QString CDlgPrintSet::SelectedPrinterName() const
{
    if (m_printerList->currentIndex() == m_printerList->count() - 1)
        return QString();  // the PDF output is always the last entry
    return m_printerList->currentText();
}

// If there is no current entry, or its data holds no valid QPageSize, the result is A4.
QPageSize CDlgPrintSet::SelectedPageSize() const
{
    const QVariant data = m_paperList->currentData();
    if (data.canConvert<QPageSize>()) {
        const QPageSize size = data.value<QPageSize>();
        if (size.isValid())
            return size;
    }
    return QPageSize(QPageSize::A4);
}

// FillPaperSizes sets the code role on every entry it adds; the code is derived from the page size
// only when that role cannot be read, for example with no current entry.
int16_t CDlgPrintSet::SelectedPaperCode() const
{
    bool ok = false;
    const int code = m_paperList->currentData(kPaperCodeRole).toInt(&ok);
    return ok ? static_cast<int16_t>(code) : PaperCodeFromPageSize(SelectedPageSize());
}

QPageLayout::Orientation CDlgPrintSet::SelectedOrientation() const
{
    return m_portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// Setup runs only on the first show, guarded by m_bInitialised. When reading the stored settings
// fails, the page's current m_settings are written out before being shown.
void CDlgPrintSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_bInitialised)
        return;
    if (!CCrevonAppCore::ReadPrintSettings(&m_page->m_settings))
        CCrevonAppCore::WritePrintSettings(&m_page->m_settings);
    m_page->SettingsToControls();
    ShowTab();
    m_bInitialised = 1;
}

// Preview page of 210 x 297 mm in units of 0.1 mm, with the two sides swapped for landscape. Only
// the orientation buttons decide this, whichever tab is shown.
void CDlgPrintSet::ShowTab()
{
    if (m_portrait->isChecked()) {
        m_page->m_pageWidth = 2100;
        m_page->m_pageHeight = 2970;
    } else {
        m_page->m_pageWidth = 2970;
        m_page->m_pageHeight = 2100;
    }
    m_page->UpdatePreview();
}

void CDlgPrintSet::OnSelchangeTab(int index)
{
    s_nLastPrintTab = index;
    ShowTab();
}

// Chooses the first paper entry whose name contains "A4", then one containing "a4". If neither
// exists, index 6 is chosen when the list has more than six entries; otherwise the selection
// stays. The page settings are then reset to a default-constructed PrintSettings and controls and
// preview refreshed; printer and orientation are left as they are.
void CDlgPrintSet::OnDefault()
{
    int found = -1;
    for (const char* name : {"A4", "a4"}) {
        for (int i = 0; i < m_paperList->count() && found < 0; ++i)
            if (m_paperList->itemText(i).contains(QLatin1String(name)))
                found = i;
        if (found >= 0)
            break;
    }
    if (found < 0 && m_paperList->count() > 6)
        found = 6;
    if (found >= 0)
        m_paperList->setCurrentIndex(found);
    m_page->m_settings = PrintSettings();
    m_page->SettingsToControls();
    ShowTab();
}

// The controls are read into m_settings before it is written, so the store gets what is on screen.
// Nothing is recorded unless OK is pressed.
void CDlgPrintSet::accept()
{
    m_page->ControlsToSettings();
    CCrevonAppCore::WritePrintSettings(&m_page->m_settings);
    PrinterDefaults& defaults = AppPrinterDefaults();
    defaults.printerName = SelectedPrinterName();
    defaults.pageSize = SelectedPageSize();
    defaults.paperCode = SelectedPaperCode();
    defaults.orientation = SelectedOrientation();
    QDialog::accept();
}
