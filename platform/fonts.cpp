/*
 * Finds one installed Simplified Chinese font once per run and makes "宋体" and "黑体" substitute to
 * it. MakeWindowsFont installs those substitutions, then turns a positive Windows-style height
 * into the largest pixel size whose ascent plus descent fits. It remembers each answer per face,
 * weight and height.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

// Takes the first preferred family that is installed. Failing that, it takes the first installed
// family with Simplified Chinese support, or an empty string when there is none.
QString FindCjkFamily()
{
    const QStringList preferred = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& name : preferred)
        if (installed.contains(name))
            return name;
    return installed.isEmpty() ? QString() : installed.first();
}

int CellHeight(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

}  // namespace

QString CjkFontFamily()
{
    // Computed on the first call only, so a font installed later in the run is not seen.
    static const QString family = FindCjkFamily();
    return family;
}

void InstallFontSubstitutions()
{
    const QString family = CjkFontFamily();
    if (family.isEmpty())
        return;
    // Checking the substitutes first means repeated calls add nothing more.
    for (const QString& face : {QStringLiteral("宋体"), QStringLiteral("黑体")})
        if (!QFont::substitutes(face).contains(family))
            QFont::insertSubstitution(face, family);
}

QFont MakeWindowsFont(const QString& face, int height, int weight)
{
    InstallFontSubstitutions();
    QFont font(face);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    if (height == 0) {
        return font;
    }
    // Cell heights grow with the pixel size; remember each answer.
    static QHash<QString, int> known;
    const QString key = face + QLatin1Char('/') + QString::number(weight) + QLatin1Char('/') + QString::number(height);
    auto it = known.constFind(key);
    if (it == known.constEnd()) {
        // Binary search over pixel sizes, relying on cell height growing with size. Rounding mid
        // up makes lo = mid always progress. For height 16, where 13 px gives a cell within 16 and
        // 14 px gives 17: mid 9 sets lo 9, 13 sets lo 13, 15 sets hi 14, 14 sets hi 13, and the
        // answer is 13. If even 1 px is too tall, lo stays 1.
        int lo = 1, hi = height;  // the answer lies in 1..height
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (CellHeight(font, mid) <= height)
                lo = mid;
            else
                hi = mid - 1;
        }
        it = known.insert(key, lo);
    }
    font.setPixelSize(*it);
    return font;
}
