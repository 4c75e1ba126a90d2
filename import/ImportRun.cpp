/*
 * openTables must run before each importFile, since importFile closes both tables on every way
 * out. importFile reads the file with ImportFileReader, skips row 1 and blank records, and passes
 * each record's fields to AddCustomer or AddCategory according to the target key. Both of those go
 * through LookupOrAddCategory, which finds a list item by description or appends it to the held
 * category table.
 */
#include "import/ImportRun.h"

#include "common/Progress.h"
#include "common/clsSystem.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "import/ImportFileReader.h"
#include "import/clsImportColDef.h"
#include "import/clsImportData.h"

#include <cmath>

ImportRun::ImportRun(const QString& targetKey, const QStringList& headings)
    : m_targetKey(targetKey), m_headings(headings)
{
}

ImportRun::~ImportRun() = default;

bool ImportRun::openTables(QString& failure)
{
    // Releases tables held by an earlier call before opening them again.
    closeTables();
    m_customers = HeldTable(DB().CustomerTable());
    if (!m_customers) {
        failure = QStringLiteral("Unable to open Customer table!");
        return false;
    }
    m_categories = HeldTable(DB().CategoryTable());
    if (!m_categories) {
        // The customer table is released too, so a failure leaves no table held.
        closeTables();
        failure = QStringLiteral("Unable to open Category table!");
        return false;
    }
    return true;
}

void ImportRun::closeTables()
{
    m_customers.close();
    m_categories.close();
}

bool ImportRun::importFile(const QString& fileName, qint32& rowCount, Progress& progress)
{
    ImportFileReader reader(fileName);
    if (!reader.open()) {
        closeTables();
        Sys().ShowError(QStringLiteral("frmDataImport_ImportData_Detail"),
                        QFile::exists(fileName) ? RunError::permissionDenied() : RunError::fileNotFound());
        return false;
    }
    // Every new row takes an identifier; keep their table open meanwhile.
    DB().KeepIdTableOpen(true);
    const bool customers = m_targetKey == kImportTargetCustomers;
    bool result = true;
    qint32 processed = 0;
    QString record;
    // Row 1, the headings, is one line whatever quotes it holds.
    for (bool more = reader.readLine(record); more; more = reader.readRecord(record)) {
        // The +1 counts the heading row and keeps a count of 0 from dividing by zero: 50 rows read
        // out of 99 reports floor(50 / 100 * 100) = 50.
        progress.report(int(std::floor(double(reader.rowsRead()) / (double(rowCount) + 1) * 100)));
        const QString trimmed = Sys().trimBlanks(record);
        // The heading row and blank records are neither imported nor counted.
        if (reader.rowsRead() == 1 || trimmed.isEmpty())
            continue;
        Sys().IncL(processed);
        // A quoted value the file never closed swallowed the rest of the
        // file: that is no row to add.
        if (reader.recordUnclosed()) {
            result = false;
            continue;
        }
        const QStringList fields = ImportFileReader::fields(trimmed);
        // A row that fails marks the run as failed, but the rows after it are still imported.
        if (!(customers ? AddCustomer(fields) : AddCategory(fields)))
            result = false;
    }
    DB().KeepIdTableOpen(false);
    if (reader.error()) {
        Sys().ShowError(QStringLiteral("frmDataImport_ImportData_Detail"), RunError::deviceIO());
        result = false;
    }
    // Unclosed records count here even though they add nothing.
    rowCount = processed;
    reader.close();
    closeTables();
    return result;
}

bool ImportRun::AddCustomer(const QStringList& fields)
{
    // A copy of one new, blank customer made for the run.
    if (m_blankCustomer.isEmpty())
        DB().NewCustomerRecColl(m_blankCustomer);
    // Each row starts from the same blank record, so no value carries over from the previous row.
    RecColl coll = m_blankCustomer;
    // Bounded by both lists: a short row leaves its remaining fields as the blank customer has
    // them.
    for (qsizetype i = 1; i < m_headings.size() && i < fields.size(); ++i) {
        const ImportCustomerColumn* column = customerImportColumn(m_headings.at(i));
        if (!column)
            continue;
        const QString& value = fields.at(i);
        if (column->categoryType == 0) {
            coll.set(QLatin1String(column->field), value);
            continue;
        }
        // An empty description gives id 0, which is stored as "0".
        const qint32 id = LookupOrAddCategory(value, column->categoryType);
        // A list item that could not be added would leave the customer
        // pointing at nothing: the row fails (the append was reported).
        if (id < 0)
            return false;
        coll.set(QLatin1String(column->field), QString::number(id));
    }
    // A row with neither a last name nor a company still saves, under a placeholder last name.
    if (coll.text(QStringLiteral("lastname")).isEmpty() && coll.text(QStringLiteral("company")).isEmpty())
        coll.set(QStringLiteral("lastname"), QStringLiteral("Un-named"));
    return DB().SaveRecord(coll, false, m_customers.get());
}

bool ImportRun::AddCategory(const QStringList& fields)
{
    if (m_headings.size() < 2 || m_headings.at(1) != QLatin1String("DESCRIPTION") || fields.size() < 2)
        return false;
    // An empty description (0) or a failed append (-1) fails the row.
    return LookupOrAddCategory(fields.at(1), m_targetKey.toInt()) > 0;
}

qint32 ImportRun::LookupOrAddCategory(const QString& description, qint32 type)
{
    if (description.isEmpty())
        return 0;
    const qint32 id = DB().CategoryExists(description, type, m_categories.get());
    // CategoryExists returns a negative value when no item of this type has the description.
    if (id >= 0)
        return id;
    return DB().AddCategory(description, type, m_categories.get());
}
