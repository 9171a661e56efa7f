#include "mainwindow/OutputFont.h"

#include "mainwindow/AppSetup.h"

namespace vintrel {

TOutputFont TOutputFont::Designed()
{
    TOutputFont font;
    font.Name = DesignedJapaneseFace();
    return font;
}

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t half = (denominator < 0 ? -std::int64_t{denominator} : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = (product < 0 ? -product : product) + half;
    const std::int64_t quotient = magnitude / (denominator < 0 ? -std::int64_t{denominator} : denominator);
    return static_cast<std::int32_t>(negative ? -quotient : quotient);
}

std::int32_t TOutputFont::Size(int logicalDpi) const
{
    return -MulDiv(Height, 72, logicalDpi);
}

QFont TOutputFont::ToQFont() const
{
    QFont font(Name);
    font.setPixelSize(Height < 0 ? -Height : (Height > 0 ? Height : 12));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    return font;
}

QColor TOutputFont::TextColor(const QPalette& palette) const
{
    const auto bits = static_cast<std::uint32_t>(Color);
    if ((bits & 0x80000000u) != 0)
        return palette.color(QPalette::Text);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

}  // namespace vintrel
