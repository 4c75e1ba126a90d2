/*
 * Keeps registry-style values in a settings file. Each read or write opens the settings through
 * SettingsFile and maps the backslash key path and value name to a slash-separated key; a write
 * syncs at once. Preferences live under the product's Pref path, stored as text; numbers go
 * through clsSystem's numeric parsing when read back.
 */
#include "common/mdlRegistry.h"

#include "common/Product.h"
#include "common/SettingsFile.h"
#include "common/clsSystem.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

QString settingsKey(const QString& keyPath, const QString& valueName)
{
    const QString ownRoot = QStringLiteral("Software\\%1\\%2\\").arg(Product::maker(), Product::name());
    // A path under the product's own root loses that prefix, with case ignored, so
    // "Software\Maker\Name\Pref" with "Width" becomes "Pref/Width"; any other path keeps all its
    // parts.
    QString group = keyPath.startsWith(ownRoot, Qt::CaseInsensitive) ? keyPath.mid(ownRoot.size()) : keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty value name maps to the name "(Default)".
    const QString name = valueName.isEmpty() ? QStringLiteral("(Default)") : valueName;
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

QString PrefKeyPath() { return QStringLiteral("Software\\%1\\%2\\Pref").arg(Product::maker(), Product::name()); }

bool RegWriteString(const QString& keyPath, const QString& text, const QString& valueName)
{
    auto settings = SettingsFile::open();
    settings->setValue(settingsKey(keyPath, valueName), text);
    settings->sync();
    // Success means the sync reported no error status.
    return settings->status() == QSettings::NoError;
}

// The root argument is not used, so every root reads the same settings file.
bool RegReadValue(RegRoot, const QString& keyPath, const QString& valueName, QString& text)
{
    // The text is cleared first, so a failed or missing read leaves it empty and returns false.
    text.clear();
    auto settings = SettingsFile::open();
    const QString key = settingsKey(keyPath, valueName);
    if (settings->status() != QSettings::NoError || !settings->contains(key))
        return false;
    const QVariant value = settings->value(key);
    // An unquoted comma in a hand-edited file makes the value a list.
    text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
    // Anything after an embedded NUL character is dropped.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return true;
}

void SavePrefLong(const QString& valueName, qint32 value) { SavePrefString(valueName, QString::number(value)); }

void SavePrefString(const QString& valueName, const QString& text)
{
    (void)RegWriteString(PrefKeyPath(), text, valueName);
}

qint32 GetPrefLong(const QString& valueName)
{
    const auto value = Sys().numericValue(GetPrefString(valueName));
    // A value that numericValue cannot give, including a missing one, reads as 0.
    if (!value)
        return 0;
    const double rounded = std::nearbyint(*value); // the default rounding mode: halves to even
    // An out-of-range value also reads as 0 instead of being clamped, and the negated test turns a
    // NaN into 0; "2.5" gives 2 and "3.5" gives 4.
    if (!(rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max()))
        return 0;
    return static_cast<qint32>(rounded);
}

QString GetPrefString(const QString& valueName)
{
    QString text;
    // The found flag is ignored, so a missing value gives an empty string.
    RegReadValue(RegRoot::CurrentUser, PrefKeyPath(), valueName, text);
    return text;
}
