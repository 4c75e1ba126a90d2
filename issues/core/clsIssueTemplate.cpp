/*
 * Reads one stored issue template through the database object into a record collection, and serves
 * its fields by name from that collection as numbers or text.
 */
#include "issues/core/clsIssueTemplate.h"

#include "data/Schema.h"
#include "data/clsDB.h"

bool clsIssueTemplate::Init(qint32 TemplateID)
{
    if (TemplateID < 1)
        return false;
    const QString path = DB().IssuesTemplatesTable();
    const QString file = Schema::dataFileName(Schema::Table::ITempl);
    if (!DB().CheckIfRecExists(path, file, TemplateID, false))
        return false;
    // The collection is emptied and then given the table path, file, row and record type that
    // ReadRecord uses to find the row it fills.
    m_coll.clear();
    m_coll.set(QStringLiteral("_tablepath"), path);
    m_coll.set(QStringLiteral("_tablename"), file);
    m_coll.set(QStringLiteral("_rowid"), TemplateID);
    m_coll.set(QStringLiteral("_rectype"), QStringLiteral("_issuetemplate"));
    return DB().ReadRecord(m_coll, false);
}

qint32 clsIssueTemplate::number(const char* field) const { return m_coll.value(QString::fromLatin1(field)).toInt(); }

QString clsIssueTemplate::text(const char* field) const { return m_coll.text(QString::fromLatin1(field)); }
