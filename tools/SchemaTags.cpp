/*
 * Finds the schema table whose file name matches the path's bare file name, ignoring case, and
 * copies out that table's tags; nullopt when no table matches.
 */
#include "SchemaTags.h"

#include "data/Schema.h"

#include <QFileInfo>

std::optional<std::vector<xbase::TagDefinition>> schemaTags(const std::string& path)
{
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    const Schema::TableDef* def = nullptr;
    // No break after a match, so when several names match, the last table checked wins, and the
    // report column catalogue overrides them all.
    for (Schema::Table t : Schema::allTables())
        if (name.compare(Schema::dataFileName(t), Qt::CaseInsensitive) == 0)
            def = &Schema::table(t);
    if (name.compare(Schema::reportColumnsFileName(), Qt::CaseInsensitive) == 0)
        def = &Schema::reportColumnsTable();
    if (!def)
        return std::nullopt;
    std::vector<xbase::TagDefinition> tags;
    for (const Schema::TagDef& t : def->tags)
        tags.push_back({t.name, t.key, t.forExpr ? t.forExpr : ""});
    return tags;
}
