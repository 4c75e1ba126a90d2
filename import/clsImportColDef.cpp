/*
 * One heading table drives both the column definitions SetupColumns builds and the
 * heading-to-field lookup the import run uses. ImportColDefs keeps the definitions and their names
 * in two parallel lists in the order they were added. Widths come from the schema: a text field's
 * width, or 0 otherwise. A heading filled from a list takes the list's description width, because
 * its text becomes an item description.
 */
#include "import/clsImportColDef.h"

#include "data/CategoryTypes.h"
#include "data/Schema.h"

#include <QHash>

namespace {

// The most characters a value of `field` of `table` stores; 0 for a memo.
int widthOf(Schema::Table table, const char* field)
{
    // A field missing from the schema, or one that is not of type 'C', gives 0, which means no
    // limit.
    const Schema::FieldDef* def = Schema::table(table).field(QLatin1String(field));
    return def && def->type == 'C' ? def->width : 0;
}

// A list item's description.
int descriptionWidth() { return widthOf(Schema::Table::Cat, "desc"); }

struct CustomerHeading {
    const char* heading;
    ImportCustomerColumn column;
};

// The customer file's headings in their order, each with its field.
constexpr CustomerHeading kCustomerHeadings[] = {
    {"CUSTOMERNUMBER", {"custno", 0}},
    {"SALUTATION", {"salutation", 0}},
    {"FIRSTNAME", {"firstname", 0}},
    {"LASTNAME", {"lastname", 0}},
    {"COMPANY", {"company", 0}},
    {"TITLE", {"title", 0}},
    {"ADDRESSLINE1", {"address1", 0}},
    {"ADDRESSLINE2", {"address2", 0}},
    {"CITY", {"city", 0}},
    {"STATE", {"state", CatType::State}},
    {"POSTALCODE", {"postalcode", 0}},
    {"COUNTRY", {"country", CatType::Country}},
    {"CUSTOM1", {"custom1", 0}},
    {"CUSTOM2", {"custom2", 0}},
    {"WORKPHONE", {"workphone", 0}},
    {"HOMEPHONE", {"homephone", 0}},
    {"MOBILEPHONE", {"mobilphone", 0}},
    {"FAXPHONE", {"faxphone", 0}},
    {"EMAILDEFAULT", {"emailname", 0}},
    {"EMAILALTERNATE", {"emailname2", 0}},
    {"CATEGORY", {"custcat", CatType::CustomerCategory}},
    {"NOTES", {"notes", 0}},
};

} // namespace

bool ImportColDefs::add(const clsImportColDef& def)
{
    // Duplicates are refused, which keeps m_names and m_defs aligned index by index; find()
    // depends on that.
    if (m_names.contains(def.Name))
        return false;
    m_defs.append(def);
    m_names.append(def.Name);
    return true;
}

void ImportColDefs::clear()
{
    m_defs.clear();
    m_names.clear();
}

const clsImportColDef* ImportColDefs::find(const QString& name) const
{
    const qsizetype i = m_names.indexOf(name);
    return i < 0 ? nullptr : &m_defs.at(i);
}

const QStringList& customerImportHeadings()
{
    // Built once on the first call.
    static const QStringList headings = [] {
        QStringList list;
        for (const CustomerHeading& h : kCustomerHeadings)
            list.append(QLatin1String(h.heading));
        return list;
    }();
    return headings;
}

const ImportCustomerColumn* customerImportColumn(const QString& heading)
{
    // Asked for every column of every row a run imports.
    static const QHash<QString, const ImportCustomerColumn*> columns = [] {
        QHash<QString, const ImportCustomerColumn*> byHeading;
        for (const CustomerHeading& h : kCustomerHeadings)
            byHeading.insert(QLatin1String(h.heading), &h.column);
        return byHeading;
    }();
    // Exact comparison: a heading in other letter case is not found.
    return columns.value(heading, nullptr);
}

void SetupColumns(const QString& targetKey, ImportColDefs& defs)
{
    defs.clear();
    if (targetKey == kImportTargetCustomers) {
        for (const QString& name : customerImportHeadings()) {
            clsImportColDef def;
            def.Name = name;
            def.Required = name == QLatin1String("LASTNAME") || name == QLatin1String("COMPANY");
            const ImportCustomerColumn* column = customerImportColumn(name);
            // column is never null here, since each name comes from the same table.
            def.MaxLen = column->categoryType ? descriptionWidth() : widthOf(Schema::Table::Cust, column->field);
            defs.add(def);
        }
        return;
    }
    // Every key other than the customer key is a list target, with a single description column.
    clsImportColDef def;
    def.Name = QStringLiteral("DESCRIPTION");
    def.Required = true;
    def.AllowBlank = false;
    def.MaxLen = descriptionWidth();
    defs.add(def);
}
