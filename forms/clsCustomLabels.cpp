/*
 * Gives the customer, product/service and issue fields their display names. A name stored as a
 * database parameter wins; otherwise the built-in name comes from one of three fixed tables,
 * chosen by the table's data file name. SetLabels walks a form's labels and applies the current
 * names according to each label's tag. The per-table getters only fix the table file, and the
 * default-name getters never read the database.
 */
#include "forms/clsCustomLabels.h"

#include "common/ui/AccessibleNames.h"
#include "common/ui/Caption.h"
#include "common/ui/ObjectTag.h"
#include "data/Schema.h"
#include "data/clsDB.h"

#include <QLabel>
#include <QWidget>

#include <utility>

namespace {

using Names = std::initializer_list<std::pair<const char*, const char*>>;

// clang-format off
const Names kCustomer{
    {"custno", "Customer Number"},    {"firstname", "First Name"},     {"lastname", "Last Name"},
    {"company", "Company"},           {"title", "Title"},              {"address1", "Address (line 1)"},
    {"address2", "Address (line 2)"}, {"city", "City"},                {"state", "State"},
    {"postalcode", "Postal Code"},    {"country", "Country"},          {"workphone", "Work Phone"},
    {"homephone", "Home Phone"},      {"mobilphone", "Mobile Phone"},  {"faxphone", "Fax Phone"},
    {"emailname", "Default Email"},   {"emailname2", "Alternate Email"}, {"custcat", "Category"},
    {"custom1", "Custom 1"},          {"custom2", "Custom 2"},
};

// "Tracking Number:" already ends in a colon, so withColon adds no second one when a colon is
// asked for.
const Names kPS{
    {"shortdesc", "Short Description"}, {"contno", "Contract or Part Number"}, {"trackno", "Tracking Number:"},
    {"conttype", "Contract Type"},      {"contdur", "Contract Duration"},     {"dateinit", "Date Initiated"},
    {"dateterm", "Date Terminated"},    {"custom1", "Custom 1"},              {"custom2", "Custom 2"},
};
// clang-format on

const Names kIssue{{"issuecat", "Category"}, {"custom1", "Custom 1"}, {"custom2", "Custom 2"}};

// A linear scan with an exact, case-sensitive comparison; the first match wins, and a field not
// listed gives the empty string.
QString lookUp(const Names& names, const QString& field)
{
    for (const auto& [name, label] : names) {
        if (field == QLatin1String(name))
            return QString::fromLatin1(label);
    }
    return {};
}

// Compares against the data file names from Schema; any other table gives nullptr, which callers
// turn into an empty name or an empty field list.
const Names* namesOf(const QString& tableFile)
{
    if (tableFile == Schema::dataFileName(Schema::Table::Cust))
        return &kCustomer;
    if (tableFile == Schema::dataFileName(Schema::Table::CustPs))
        return &kPS;
    if (tableFile == Schema::dataFileName(Schema::Table::Issues))
        return &kIssue;
    return nullptr;
}

// With addColon, "City" becomes "City:" while "Tracking Number:" stays as it is; an empty name
// stays empty, so an unnamed field never shows a lone colon.
QString withColon(const QString& name, bool addColon)
{
    if (addColon && !name.isEmpty() && !name.endsWith(QLatin1Char(':')))
        return name + QLatin1Char(':');
    return name;
}

} // namespace

// A function-local static, built on the first call; the object holds no state of its own.
clsCustomLabels& clsCustomLabels::instance()
{
    static clsCustomLabels labels;
    return labels;
}

void clsCustomLabels::SetLabels(QWidget* form, const QString& tableFile) const
{
    // findChildren searches every descendant, not only the direct children, so labels inside
    // nested containers are renamed too.
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QString field = objectTag(label);
        if (field.isEmpty())
            continue;
        const QString name = GetCurrentLabelName(tableFile, field, true);
        // An empty name (a field neither stored nor listed) leaves the label's designed text as it
        // is.
        if (!name.isEmpty())
            showAsTyped(label, name);
    }
}

QString clsCustomLabels::shownText(const QLabel* label)
{
    // Only a label with a buddy turns "&" into a mnemonic, so only then are the marks stripped;
    // otherwise the text is returned unchanged.
    return label->buddy() ? AccessibleNames::withoutMnemonic(label->text()) : label->text();
}

QString clsCustomLabels::GetCustomerLabelName(const QString& fieldName, bool addColon) const
{
    return GetCurrentLabelName(Schema::dataFileName(Schema::Table::Cust), fieldName, addColon);
}

QString clsCustomLabels::GetPSLabelName(const QString& fieldName, bool addColon) const
{
    return GetCurrentLabelName(Schema::dataFileName(Schema::Table::CustPs), fieldName, addColon);
}

QString clsCustomLabels::GetIssueLabelName(const QString& fieldName, bool addColon) const
{
    return GetCurrentLabelName(Schema::dataFileName(Schema::Table::Issues), fieldName, addColon);
}

QString clsCustomLabels::GetCurrentLabelName(const QString& tableFile, const QString& fieldName, bool addColon) const
{
    // Read afresh on every call; the parameter name is built from the table file and the field
    // name.
    QString name = DB().GetParamValue(DB().MakeCustomFieldParamName(tableFile, fieldName));
    // An empty stored value counts as no value and falls back to the built-in name.
    if (name.isEmpty())
        name = GetDefaultLabelName(tableFile, fieldName);
    return withColon(name, addColon);
}

QString clsCustomLabels::GetDefaultLabelName(const QString& tableFile, const QString& fieldName) const
{
    const Names* names = namesOf(tableFile);
    return names ? lookUp(*names, fieldName) : QString();
}

QStringList clsCustomLabels::FieldNames(const QString& tableFile) const
{
    QStringList fields;
    if (const Names* names = namesOf(tableFile)) {
        for (const auto& entry : *names)
            fields.append(QString::fromLatin1(entry.first));
    }
    return fields;
}

// Unlike the product/service and issue variants, the customer default can take a colon.
QString clsCustomLabels::GetCustomerDefaultLabelName(const QString& fieldName, bool addColon) const
{
    return withColon(lookUp(kCustomer, fieldName), addColon);
}

QString clsCustomLabels::GetPSDefaultLabelName(const QString& fieldName) const { return lookUp(kPS, fieldName); }

QString clsCustomLabels::GetIssueDefaultLabelName(const QString& fieldName) const { return lookUp(kIssue, fieldName); }
