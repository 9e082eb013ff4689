/*
 * Implements a page-setup panel built from a dialog template, editing the print settings held in
 * m_settings. SettingsToControls copies m_settings into string and index members and then into the
 * controls, and ControlsToSettings reads them back, parsing the numeric fields. Both rely on
 * OnInitDialog, which the constructor runs, having filled the two check-list combos. Each spin
 * button writes its position into its buddy field and repaints a PreviewSurface, which draws a
 * small page outline with the grid of image cells the columns field asks for.
 */
#include "dlgprintpage.h"

#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "checkcombobox.h"
#include "crevonappcore.h"
#include "dialogbuilder.h"
#include "dialogs.h"
#include "gbk.h"
#include "logfont.h"
#include "printdlgids.h"
#include "spinbutton.h"
#include "syscolor.h"

namespace {

// The margin spins and the margin each one shows, in settings order.
constexpr int kMarginSpins[4] = {IDC_PAGE_TOP_SPIN, IDC_PAGE_BOTTOM_SPIN, IDC_PAGE_LEFT_SPIN,
                                 IDC_PAGE_RIGHT_SPIN};

// Entries of the print-items and image-items check combos, in the order of the settings'
// printItems and imageItems flags.
const char* const kPrintItemNames[] = {"构件数据", "测点数据", "裂缝图像", "标题", "页眉", "页脚", "页码"};
const char* const kImageItemNames[] = {"标尺", "缝宽标示", "缝宽值", "测点信息"};

// Numbers in the fields always use "." (whatever the user's locale).
QString FormatOneDecimal(double value)
{
    // Fixed notation with one decimal turns 12.34 into "12.3"; on any error the text is empty.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer, result.ec == std::errc() ? int(result.ptr - buffer) : 0);
}

// The number at the start of the text (blanks and a '+' skipped), 0 when none.
template <typename T>
T LeadingNumber(const QString& text)
{
    // std::from_chars takes neither leading blanks nor '+', hence the trimming and the erase. It
    // stops at the first character that cannot continue the number, so "12.5mm" gives 12.5 as
    // float and "12.5" gives 12 as int; out-of-range text gives 0.
    std::string s = text.trimmed().toStdString();
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    T value{};
    if (std::from_chars(s.data(), s.data() + s.size(), value).ec != std::errc())
        return T{};
    return value;
}

// The spin position of a margin: the nearest whole number of millimetres.
int MarginToSpin(float margin)
{
    // The spin works in tenths: 12.34 becomes 123, which OnVScroll shows back as "12.3".
    // Non-finite values give 0, and the clamp keeps lround's result within int.
    const double tenths = double(margin) * 10.0;
    if (!std::isfinite(tenths))
        return 0;
    return int(std::lround(std::clamp(tenths, -1e6, 1e6)));
}

QLineEdit* Edit(const CDlgPrintPage* page, int id)
{
    return static_cast<QLineEdit*>(page->Item(id));
}

QComboBox* List(const CDlgPrintPage* page, int id)
{
    return static_cast<QComboBox*>(page->Item(id));
}

// The surface the preview is drawn on: the area of the invisible frame,
// above the group box around it (which would tint it).
class PreviewSurface : public QWidget {
public:
    // A child of the page at the preview frame's geometry; it lets mouse events through to the
    // controls beneath and is raised above the siblings made before it.
    PreviewSurface(CDlgPrintPage* page, const QRect& area) : QWidget(page), m_page(page)
    {
        setGeometry(area);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.translate(-pos());  // in the page's client coordinates
        m_page->DrawPreview(painter);
    }

private:
    CDlgPrintPage* m_page;
};

}  // namespace

CDlgPrintPage::CDlgPrintPage(QWidget* parent) : QWidget(parent)
{
    BuildDialogTemplate(this, GetDialogTemplate(IDD_PRINT_PAGE));
    m_comboPrintItems = static_cast<CCheckComboBox*>(Item(IDC_PAGE_PRINTITEMS));
    m_comboImageItems = static_cast<CCheckComboBox*>(Item(IDC_PAGE_IMAGEITEMS));
    // Each spin's own pointer goes into its lambda, so OnVScroll knows which one moved.
    for (int id : {IDC_PAGE_TOP_SPIN, IDC_PAGE_BOTTOM_SPIN, IDC_PAGE_LEFT_SPIN, IDC_PAGE_RIGHT_SPIN,
                   IDC_PAGE_STARTPAGE_SPIN, IDC_PAGE_COLUMNS_SPIN}) {
        CSpinButton* spin = Spin(id);
        connect(spin, &CSpinButton::scrolled, this, [this, spin] { OnVScroll(spin); });
    }
    m_preview = new PreviewSurface(this, Item(IDC_PAGE_PREVIEW)->geometry());
    connect(static_cast<QPushButton*>(Item(IDC_PAGE_TITLEFONT)), &QPushButton::clicked, this,
            &CDlgPrintPage::OnTitleFont);
    connect(static_cast<QPushButton*>(Item(IDC_PAGE_TABLEFONT)), &QPushButton::clicked, this,
            &CDlgPrintPage::OnTableFont);
    // The members' initial values go into the fields first; OnInitDialog then sets the spin ranges
    // and fills the check combos.
    DoDataExchange(false);
    OnInitDialog();
}

QWidget* CDlgPrintPage::Item(int id) const
{
    return GetDlgItem(this, id);
}

CSpinButton* CDlgPrintPage::Spin(int id) const
{
    return static_cast<CSpinButton*>(Item(id));
}

void CDlgPrintPage::DoDataExchange(bool saveAndValidate)
{
    struct TextField {
        int id;
        QString* value;
    };
    const TextField texts[] = {
        {IDC_PAGE_TITLE, &m_strTitle},   {IDC_PAGE_HEADER, &m_strHeader},
        {IDC_PAGE_FOOTER, &m_strFooter}, {IDC_PAGE_TOP, &m_strTop},
        {IDC_PAGE_BOTTOM, &m_strBottom}, {IDC_PAGE_LEFT, &m_strLeft},
        {IDC_PAGE_RIGHT, &m_strRight},   {IDC_PAGE_STARTPAGE, &m_strStartPage},
        {IDC_PAGE_COLUMNS, &m_strColumns},
    };
    // True reads each field into its member; false writes the member into the field.
    for (const TextField& field : texts) {
        if (saveAndValidate)
            *field.value = Edit(this, field.id)->text();
        else
            Edit(this, field.id)->setText(*field.value);
    }
    if (saveAndValidate) {
        m_nFormat = List(this, IDC_PAGE_FORMAT)->currentIndex();
        m_nPosition = List(this, IDC_PAGE_POSITION)->currentIndex();
    } else {
        List(this, IDC_PAGE_FORMAT)->setCurrentIndex(m_nFormat);
        List(this, IDC_PAGE_POSITION)->setCurrentIndex(m_nPosition);
    }
}

void CDlgPrintPage::OnInitDialog()
{
    Spin(IDC_PAGE_STARTPAGE_SPIN)->SetRange(1, 50);
    for (int id : kMarginSpins)
        Spin(id)->SetRange(0, 100);
    Spin(IDC_PAGE_COLUMNS_SPIN)->SetRange(IMAGE_COLUMNS_MIN, IMAGE_COLUMNS_MAX);
    SettingsToSpins();
    // Clearing drops any check marks, so SettingsToControls must run after this to show the stored
    // choices.
    m_comboPrintItems->clear();
    for (const char* name : kPrintItemNames)
        m_comboPrintItems->addItem(QString::fromUtf8(name));
    m_comboImageItems->clear();
    for (const char* name : kImageItemNames)
        m_comboImageItems->addItem(QString::fromUtf8(name));
}

void CDlgPrintPage::SettingsToSpins()
{
    Spin(IDC_PAGE_STARTPAGE_SPIN)->SetPos(m_settings.startPage);
    for (int i = 0; i < 4; ++i)
        Spin(kMarginSpins[i])->SetPos(MarginToSpin(m_settings.margins[i]));
    Spin(IDC_PAGE_COLUMNS_SPIN)->SetPos(m_settings.imageColumns);
}

void CDlgPrintPage::SettingsToControls()
{
    m_strHeader = GbkToQString(m_settings.headerText);
    m_strFooter = GbkToQString(m_settings.footerText);
    m_strTitle = GbkToQString(m_settings.titleText);
    m_nFormat = m_settings.pageNumberFormat;
    m_nPosition = m_settings.pageNumberPosition;
    QString* margins[4] = {&m_strTop, &m_strBottom, &m_strLeft, &m_strRight};
    for (int i = 0; i < 4; ++i)
        *margins[i] = FormatOneDecimal(m_settings.margins[i]);
    m_strStartPage = QString::number(m_settings.startPage);
    m_strColumns = QString::number(m_settings.imageColumns);
    SettingsToSpins();
    // Only indices present in both the combo and the settings arrays are copied; a combo shorter
    // than PRINT_ITEM_COUNT leaves the remaining flags as they are.
    for (int i = 0; i < m_comboPrintItems->count() && i < PRINT_ITEM_COUNT; ++i)
        m_comboPrintItems->SetItemChecked(i, m_settings.printItems[i]);
    for (int i = 0; i < m_comboImageItems->count() && i < PRINT_ITEM_COUNT; ++i)
        m_comboImageItems->SetItemChecked(i, m_settings.imageItems[i]);
    DoDataExchange(false);
}

void CDlgPrintPage::ControlsToSettings()
{
    DoDataExchange(true);
    // Each text keeps at most 99 bytes, never half a double-byte character.
    QStringToGbkField(m_strHeader, m_settings.headerText);
    QStringToGbkField(m_strFooter, m_settings.footerText);
    QStringToGbkField(m_strTitle, m_settings.titleText);
    m_settings.pageNumberFormat = m_nFormat;
    m_settings.pageNumberPosition = m_nPosition;
    const QString* margins[4] = {&m_strTop, &m_strBottom, &m_strLeft, &m_strRight};
    // A field not starting with a number stores 0 ("abc"), while "2.5 cm" stores 2.5.
    for (int i = 0; i < 4; ++i)
        m_settings.margins[i] = LeadingNumber<float>(*margins[i]);
    m_settings.startPage = LeadingNumber<int32_t>(m_strStartPage);
    m_settings.imageColumns = LeadingNumber<int32_t>(m_strColumns);
    for (int i = 0; i < m_comboPrintItems->count() && i < PRINT_ITEM_COUNT; ++i)
        m_settings.printItems[i] = m_comboPrintItems->IsItemChecked(i);
    for (int i = 0; i < m_comboImageItems->count() && i < PRINT_ITEM_COUNT; ++i)
        m_settings.imageItems[i] = m_comboImageItems->IsItemChecked(i);
}

void CDlgPrintPage::OnVScroll(CSpinButton* spin)
{
    // The spin's id is the number after the "dlgitem" prefix of its object name.
    const int id = spin->objectName().mid(int(qstrlen("dlgitem"))).toInt();
    auto* buddy = static_cast<QLineEdit*>(spin->GetBuddy());
    // Margin spins show position/10 with one decimal, so 25 shows "2.5"; the columns and
    // start-page spins show the position as it is.
    if (std::find(std::begin(kMarginSpins), std::end(kMarginSpins), id) != std::end(kMarginSpins))
        buddy->setText(FormatOneDecimal(float(spin->GetPos()) / 10));
    else if (id == IDC_PAGE_COLUMNS_SPIN || id == IDC_PAGE_STARTPAGE_SPIN)
        buddy->setText(QString::number(spin->GetPos()));
    UpdatePreview();
}

void CDlgPrintPage::UpdatePreview()
{
    m_preview->update();
}

void CDlgPrintPage::DrawPreview(QPainter& painter)
{
    // 1. The area.
    const QRect area = Item(IDC_PAGE_PREVIEW)->geometry();
    painter.fillRect(area, QColorFromRef(GetSysColor(COLOR_BTNFACE)));

    // 2. The page outline, 55 pixels along its longer side.
    int w, h;
    // Portrait pages fix the height, others the width: 210 x 297 gives 38 x 55, and 297 x 210
    // gives 55 x 38. A zero width with no greater height gives a zero height, which skips the
    // outline and, through the negative grid sizes, the cells.
    if (m_pageHeight > m_pageWidth) {
        h = 55;
        w = int(double(m_pageWidth) / m_pageHeight * 55);
    } else {
        w = 55;
        h = m_pageWidth != 0 ? int(double(m_pageHeight) / m_pageWidth * 55) : 0;
    }
    const int left = area.left() + area.width() / 2 - w / 2;
    const int top = area.top() + area.height() / 2 - h / 2;

    // 3. Shadow, then the white page with its outline.
    painter.fillRect(QRect(left + 1, top + 1, w, h), Qt::black);
    // The page sits one pixel up and left of its centred spot and the shadow one pixel down and
    // right, so two pixels of shadow show.
    const QRect page(left - 1, top - 1, w, h);
    painter.fillRect(page, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    if (w > 0 && h > 0)
        painter.drawRect(page.adjusted(0, 0, -1, -1));

    // 4. The grid area (right and bottom exclusive).
    int gLeft = page.left() + 2;
    const int gTop = page.top() + 4;
    const int gRight = page.left() + w - 3;
    const int gBottom = page.top() + h - 4;
    const int gWidth = gRight - gLeft;
    const int gHeight = gBottom - gTop;

    // 5. The cells: c columns of 640 x 480 images, in single precision.
    const int c = std::clamp(LeadingNumber<int>(Edit(this, IDC_PAGE_COLUMNS)->text()), IMAGE_COLUMNS_MIN,
                             IMAGE_COLUMNS_MAX);
    // Cells take the grid width at 4:3, so 2 columns on 33 x 47 give 16.5 x 12.375. When a row
    // would be taller than the grid, as 1 column on a 50 x 30 grid (50 x 37.5), the height is
    // capped at 30, the width becomes 40, and gLeft moves 5 pixels to centre the row.
    float cw = float(gWidth) / float(c);
    float ch = cw / 640.0f * 480.0f;
    if (int(ch) > gHeight) {
        ch = float(gHeight);
        cw = ch / 480.0f * 640.0f;
        gLeft += int((float(gWidth) - float(c) * cw) / 2.0f);
    }

    // 6. Only full rows.
    if (cw < 1.0f || ch < 1.0f)
        return;
    // A row is drawn only if its bottom fits: in the 2-column example rows end 12, 24 and 37 below
    // gTop, and a fourth would end at 49 > 47, so three rows of two cells are drawn.
    for (int r = 0; gTop + int(float(r + 1) * ch) <= gBottom; ++r) {
        for (int i = 0; i < c; ++i) {
            // Edges come from the cumulative float position, so adjacent cells share an edge and
            // rounding does not pile up across a row.
            const int x0 = int(float(gLeft) + float(i) * cw);
            const int y0 = int(float(gTop) + float(r) * ch);
            const int x1 = int(float(gLeft) + float(i + 1) * cw);
            const int y1 = int(float(gTop) + float(r + 1) * ch);
            painter.drawRect(x0, y0, x1 - x0, y1 - y0);
        }
    }
}

void CDlgPrintPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // On a font button (where the focus is after its font dialog) they
        // close the dialog as on the dialog's own buttons; in the fields the
        // dialog stays open.
        if (qobject_cast<QPushButton*>(focusWidget())) {
            // Ignoring passes the key to the parent widget; accepting it below ends it here.
            event->ignore();
            return;
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CDlgPrintPage::OnTitleFont()
{
    ChooseFont(m_settings.titleFont);
}

void CDlgPrintPage::OnTableFont()
{
    ChooseFont(m_settings.tableFont);
}

void CDlgPrintPage::ChooseFont(LOGFONT& font)
{
    // Printing reads the height as points, so the dialog works in points.
    LOGFONT copy = font;
    // A copy is edited so that a cancelled font dialog leaves the stored font untouched.
    QFont initial = QFontFromLogFont(copy);
    // INT32_MIN is left out because its absolute value overflows; a height of 0 keeps the size
    // QFontFromLogFont gave.
    const int points = std::clamp(std::abs(copy.lfHeight == INT32_MIN ? 0 : copy.lfHeight), 0, 1000);
    if (points > 0)
        initial.setPointSize(points);
    QFontDialog dialog(initial, this);
    dialog.setWindowTitle(QStringLiteral("字体"));
    // A stored face this system lacks shows as a stand-in; it stays stored
    // unless the user picks another face.
    const QString shownFamily = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    // The height is stored negative, in whole points rounded half away from zero (10.5 gives -11);
    // a font without a point size keeps the old height.
    copy.lfHeight = -int32_t(std::lround(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : points));
    copy.lfWeight = chosen.weight();
    copy.lfItalic = chosen.italic() ? 1 : 0;
    copy.lfUnderline = chosen.underline() ? 1 : 0;
    copy.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    if (chosen.family() != shownFamily)
        QStringToGbkField(chosen.family(), copy.lfFaceName);
    font = copy;
}
