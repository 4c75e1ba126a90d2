#include "import/clsImportColDef.h"

#include "data/CategoryTypes.h"
#include "data/Schema.h"

#include <QHash>

namespace {

// The most characters a value of `field` of `table` stores; 0 for a memo.
int widthOf(Schema::Table table, const char* field)
{
    const Schema::FieldDef* def = Schema::table(table).field(QLatin1String(field));
    return def && def->type == 'C' ? def->width : 0;
}

// A list item's description.
int descriptionWidth() { return widthOf(Schema::Table::Cat, "desc"); }

} // namespace

bool ImportColDefs::add(const clsImportColDef& def)
{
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
    static const QStringList headings{
        QStringLiteral("CUSTOMERNUMBER"), QStringLiteral("SALUTATION"),   QStringLiteral("FIRSTNAME"),
        QStringLiteral("LASTNAME"),       QStringLiteral("COMPANY"),      QStringLiteral("TITLE"),
        QStringLiteral("ADDRESSLINE1"),   QStringLiteral("ADDRESSLINE2"), QStringLiteral("CITY"),
        QStringLiteral("STATE"),          QStringLiteral("POSTALCODE"),   QStringLiteral("COUNTRY"),
        QStringLiteral("CUSTOM1"),        QStringLiteral("CUSTOM2"),      QStringLiteral("WORKPHONE"),
        QStringLiteral("HOMEPHONE"),      QStringLiteral("MOBILEPHONE"),  QStringLiteral("FAXPHONE"),
        QStringLiteral("EMAILDEFAULT"),   QStringLiteral("EMAILALTERNATE"), QStringLiteral("CATEGORY"),
        QStringLiteral("NOTES")};
    return headings;
}

const ImportCustomerColumn* customerImportColumn(const QString& heading)
{
    static const QHash<QString, ImportCustomerColumn> columns{
        {QStringLiteral("CUSTOMERNUMBER"), {"custno", 0}},
        {QStringLiteral("SALUTATION"), {"salutation", 0}},
        {QStringLiteral("FIRSTNAME"), {"firstname", 0}},
        {QStringLiteral("LASTNAME"), {"lastname", 0}},
        {QStringLiteral("COMPANY"), {"company", 0}},
        {QStringLiteral("TITLE"), {"title", 0}},
        {QStringLiteral("ADDRESSLINE1"), {"address1", 0}},
        {QStringLiteral("ADDRESSLINE2"), {"address2", 0}},
        {QStringLiteral("CITY"), {"city", 0}},
        {QStringLiteral("STATE"), {"state", CatType::State}},
        {QStringLiteral("POSTALCODE"), {"postalcode", 0}},
        {QStringLiteral("COUNTRY"), {"country", CatType::Country}},
        {QStringLiteral("CUSTOM1"), {"custom1", 0}},
        {QStringLiteral("CUSTOM2"), {"custom2", 0}},
        {QStringLiteral("WORKPHONE"), {"workphone", 0}},
        {QStringLiteral("HOMEPHONE"), {"homephone", 0}},
        {QStringLiteral("MOBILEPHONE"), {"mobilphone", 0}},
        {QStringLiteral("FAXPHONE"), {"faxphone", 0}},
        {QStringLiteral("EMAILDEFAULT"), {"emailname", 0}},
        {QStringLiteral("EMAILALTERNATE"), {"emailname2", 0}},
        {QStringLiteral("CATEGORY"), {"custcat", CatType::CustomerCategory}},
        {QStringLiteral("NOTES"), {"notes", 0}},
    };
    const auto it = columns.constFind(heading);
    return it == columns.cend() ? nullptr : &*it;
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
            def.MaxLen = column->categoryType ? descriptionWidth() : widthOf(Schema::Table::Cust, column->field);
            defs.add(def);
        }
        return;
    }
    clsImportColDef def;
    def.Name = QStringLiteral("DESCRIPTION");
    def.Required = true;
    def.AllowBlank = false;
    def.MaxLen = descriptionWidth();
    defs.add(def);
}
