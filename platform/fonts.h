#pragma once
// Fonts named as on the original desktop: the face names "宋体" and "黑体"
// stand for an installed CJK font, and a font height is a cell height in
// pixels (ascent + descent), as a positive Windows font height is.

#include <QFont>
#include <QString>

// Maps "宋体" and "黑体" to an installed font with Simplified Chinese
// glyphs through QFont::insertSubstitution. Safe to call repeatedly.
void InstallFontSubstitutions();

// The CJK family used in place of the two face names ("" when none).
QString CjkFontFamily();

// A font of the face whose ascent + descent is `height` pixels (the largest
// pixel size not above it when no size meets it exactly). A negative height
// is a character height: pixel size -height. Weight on the 100..900 scale.
QFont MakeWindowsFont(const QString& face, int height, int weight);
