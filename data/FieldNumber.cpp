/*
 * Reads the text typed for a numeric field as a number and checks it against the field's width and
 * decimals from Schema. For the width test, xbase::number::format reports whether the value can be
 * written at that width. The decimal test compares the value with itself rounded to the field's
 * decimals. fault runs the reading and both tests in turn and reports only the first that fails.
 */
#include "data/FieldNumber.h"

#include "common/clsSystem.h"
#include "xbase/NumberText.h"

#include <QLocale>

#include <cmath>
#include <string>

namespace FieldNumber {

std::optional<double> valueOf(const QString& text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Fifteen characters at most, so every all-digit text converts exactly through a 64-bit
    // integer and stays below 2^53, the limit of exact whole doubles; a lone "-" or a longer text
    // falls through to Sys().numericValue.
    bool digits = text.size() > start && text.size() <= 15;
    for (qsizetype i = start; digits && i < text.size(); ++i)
        digits = text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
    if (digits)
        return double(text.toLongLong());
    return Sys().numericValue(text);
}

namespace {

bool fitsWidth(double value, int width, int decimals)
{
    std::string stored;
    return xbase::number::format(value, width, decimals, &stored);
}

bool keepsDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double kept = std::round(value * scale) / scale;
    // A tolerance scaled to the value absorbs binary rounding: 1.2 with one decimal passes, while
    // 1.25 rounds to 1.3 and fails.
    return std::abs(kept - value) <= 1e-9 * std::max(1.0, std::abs(value));
}

// The largest and the smallest value the field holds: its digits all 9,
// the minus taking the place of one of them.
std::pair<double, double> bounds(int width, int decimals)
{
    // Width 6 with 2 decimals leaves 3 whole digits, giving the bounds -99.99 and 999.99.
    const int whole = width - (decimals > 0 ? decimals + 1 : 0);
    const double step = std::pow(10.0, -decimals);
    return {-(std::pow(10.0, whole - 1) - step), std::pow(10.0, whole) - step};
}

} // namespace

bool fits(double value, int width, int decimals)
{
    return fitsWidth(value, width, decimals) && keepsDecimals(value, decimals);
}

QString fault(Schema::Table table, const char* field, const QString& caption, const QString& text)
{
    if (text.isEmpty())
        return {};
    const std::optional<double> value = valueOf(text);
    const QString lead = QStringLiteral("  - ") + caption;
    if (!value)
        return lead + QStringLiteral(" must be numeric.");
    const Schema::FieldDef* def = Schema::table(table).field(QLatin1String(field));
    Q_ASSERT_X(def && def->type == 'N', "FieldNumber::fault", field);
    if (!def)
        return {};
    if (!fitsWidth(*value, def->width, def->decimals)) {
        const auto [low, high] = bounds(def->width, def->decimals);
        const QLocale locale;
        return lead + QStringLiteral(" must be between ") + locale.toString(low, 'f', def->decimals)
            + QStringLiteral(" and ") + locale.toString(high, 'f', def->decimals) + QLatin1Char('.');
    }
    if (!keepsDecimals(*value, def->decimals)) {
        if (def->decimals == 0)
            return lead + QStringLiteral(" must be a whole number.");
        return lead + QStringLiteral(" must have no more than ") + QString::number(def->decimals)
            + QStringLiteral(" decimal places.");
    }
    return {};
}

} // namespace FieldNumber
