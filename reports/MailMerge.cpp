/*
 * Writes mail merge data to a file. refuses() rejects any name that resolves to a file of the open
 * database or to the mail merge template. write() copies the template to the chosen name, then
 * appends one record for each grid row whose customer rowid is found. Each record holds trimmed
 * customer text fields, category descriptions for state, country and custcat, and the customer's
 * products/services. OpenTables closes every table it opened when write() returns.
 */
#include "reports/MailMerge.h"

#include "common/Module1.h"
#include "common/PromptService.h"
#include "common/RunError.h"
#include "common/clsSystem.h"
#include "data/clsDB.h"
#include "reports/OpenTables.h"
#include "reports/ReportGrid.h"
#include "xbase/IndexC4.h"
#include "xbase/c4.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>
#include <vector>

namespace {

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Fields copied as trimmed text, and those that hold a category.
constexpr std::array kTextFields{"custno",     "salutation", "firstname", "lastname",   "company",   "title",
                                 "address1",   "address2",   "city",      "postalcode", "workphone", "homephone",
                                 "mobilphone", "faxphone",   "emailname", "emailname2", "custom1",   "custom2"};
constexpr std::array kCategoryFields{"state", "country", "custcat"};

// The fields of the copy, each with the customer field it is written from,
// looked up once for the whole file.
struct MergeFields {
    // Each field is looked up once, and stored as a pair of (field in the copy, customer field it
    // is copied from).
    MergeFields(DATA4* merge, DATA4* customers)
    {
        for (const char* name : kTextFields)
            texts.emplace_back(d4field(merge, name), d4field(customers, name));
        for (const char* name : kCategoryFields)
            categories.emplace_back(d4field(merge, name), d4field(customers, name));
        products = d4field(merge, "prodserv");
    }
    std::vector<std::pair<FIELD4*, FIELD4*>> texts;
    std::vector<std::pair<FIELD4*, FIELD4*>> categories;
    FIELD4* products = nullptr;
};

} // namespace

namespace MailMerge {

bool refuses(const QString& fileName)
{
    const QString wanted = canonical(fileName);
    if (wanted.isEmpty())
        return false;
    QStringList guarded{DB().MailMergeTable()};
    for (const clsDBFile& file : DB().DataFilePaths()) {
        const QFileInfo table(file.Table);
        // Besides each table, its index and its index source, the memo file beside the table is
        // guarded too. For example, /db/cust.dbf adds /db/cust.fpt.
        guarded << file.Table << table.path() + QStringLiteral("/") + table.completeBaseName() + QStringLiteral(".fpt")
                << file.TableIndex << file.TableIndexSource;
    }
    for (const QString& path : guarded) {
        if (!path.isEmpty() && canonical(path) == wanted) {
            MsgBox(fileName
                       + QStringLiteral(" is a file of the open database or the mail merge template and cannot "
                                        "be replaced. Please choose another file name."),
                   MsgStyle::Exclamation);
            return true;
        }
    }
    return false;
}

bool write(const ReportGrid& grid, const QString& fileName, Progress& progress)
{
    // An existing file is removed first, because QFile::copy does not overwrite an existing
    // target.
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        MsgBox(QStringLiteral("Unable to replace ") + fileName + QLatin1Char('!'), MsgStyle::Exclamation);
        return false;
    }
    if (!QFile::copy(DB().MailMergeTable(), fileName)) {
        MsgBox(QStringLiteral("Unable to create ") + fileName + QLatin1Char('!'), MsgStyle::Exclamation);
        return false;
    }
    // Adds owner write permission to the copy, so the records appended below can be written to it.
    QFile::setPermissions(fileName, QFile::permissions(fileName) | QFile::WriteOwner);

    OpenTables tables;
    DATA4* customers = tables.open(DB().CustomerTable());
    // Each table is opened only if the one before it opened. A null customerPs means one of them
    // failed, and the opener has already shown its message.
    DATA4* merge = customers ? tables.open(fileName) : nullptr;
    DATA4* categories = merge ? tables.open(DB().CategoryTable()) : nullptr;
    DATA4* customerPs = categories ? tables.open(DB().Customers2PSTable()) : nullptr;
    if (!customerPs)
        return false;

    const MergeFields fields(merge, customers);
    int rc = d4tagSelect(customers, d4tag(customers, "rowid"));
    for (int row = 0; rc >= 0 && row < grid.rowCount(); ++row) {
        // A result of 0 means the rowid was found, and only then is a record written. A positive
        // result skips the row, and a negative result is an engine error that ends the loop.
        const int found = d4seekDouble(customers, grid.rowData(row));
        if (found < 0) {
            rc = found;
            break;
        }
        if (found == 0) {
            rc = d4appendStartVB(merge, 0);
            if (rc >= 0)
                rc = d4blank(merge);
            if (rc < 0)
                break;
            for (const auto& [to, from] : fields.texts)
                Module1::AssignFieldStr(to, Module1::FieldStr(from).trimmed());
            for (const auto& [to, from] : fields.categories)
                Module1::AssignFieldStr(to, DB().GetCategoryDesc(qint32(f4long(from)), categories));
            Module1::AssignFieldStr(fields.products, DB().CustomerPS(grid.rowData(row), customerPs, categories));
            rc = d4append(merge);
            if (rc >= 0)
                rc = d4flush(merge);
            // Unlocks whether the append succeeded or not, so a failed row does not leave the copy
            // locked.
            d4unlock(merge);
            if (rc < 0)
                break;
        }
        // Reports progress every 100 rows, after row indexes 99, 199 and so on. A stop returns
        // false with no message and keeps the records already appended.
        if ((row + 1) % 100 == 0 && !progress.report(-1))
            return false;
    }
    if (rc < 0) {
        Sys().ShowError(QStringLiteral("frmReportDisplay_CreateMailMergeData"), DB().TakeEngineError(rc));
        return false;
    }
    return true;
}

} // namespace MailMerge
