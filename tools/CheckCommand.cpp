#include "Command.h"
#include "SchemaTags.h"

#include "xbase/Engine.h"
#include "xbase/Index.h"
#include "xbase/IndexCheck.h"
#include "xbase/MemoCheck.h"
#include "xbase/Table.h"
#include "xbase/TableCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <system_error>

// bmtool check TABLE | FOLDER
//
// Checks the table's header against its file (the record count against the
// records the file holds, field names), walks every tag of the table's
// index and the table itself and prints one line per fault: a header that
// disagrees with its file, a missing, extra or misordered key, a damaged
// page, where a walk that met damage stopped. A table of a database folder
// or of the program folder must also carry exactly the tags the schema
// gives it, with their expressions. Every memo pointer must name a sound
// memo in the memo file. Each line names the file at fault (and the record
// and field where there is one). Exits 0 only when the header, the index
// and the memo file agree with the table; 1 on any disagreement or when the
// table cannot be read. The table is opened read-only and shared; writers
// of other processes wait while the check reads.
//
// A folder: every table (.dbf) in it, in name order, each summed up on a
// line of its own that begins with its path. Exits 0 only when every table
// passes.

namespace {

std::vector<std::string> problemsOf(xbase::Table& t, const std::string& path, xbase::Status* s)
{
    std::vector<std::string> problems;
    *s = xbase::checkTable(t, &problems);
    if (!xbase::Index::of(t) && (t.header().flags & xbase::kTableHasStructuralIndex))
        problems.push_back("index file " + xbase::Index::pathFor(path) + " is missing");
    const auto wanted = schemaTags(path);
    if (s->isOk())
        *s = xbase::checkIndex(t, &problems, wanted ? &*wanted : nullptr);
    if (s->isOk())
        *s = xbase::checkMemos(t, &problems);
    return problems;
}

// `named`: the summary begins with the table's path.
int checkOne(const std::string& path, bool named, std::ostream& out, std::ostream& err)
{
    xbase::Engine engine;
    engine.settings().readOnly = true;
    xbase::Table* t = nullptr;
    xbase::Status s = engine.openTable(path, &t);
    std::vector<std::string> problems;
    if (s.isOk())
        problems = problemsOf(*t, path, &s);
    if (!s.isOk()) {
        err << "bmtool check: " << s.toString() << '\n';
        return kCommandFailed;
    }
    for (const std::string& p : problems)
        out << p << '\n';
    if (named)
        out << path << ": ";
    uint32_t count = 0;
    (void)t->recordCount(&count);
    const xbase::Index* index = xbase::Index::of(*t);
    if (problems.empty())
        out << (index ? index->tagCount() : 0) << (t->memoFile() ? " tags and the memo file" : " tags")
            << " agree with " << count << " records\n";
    else
        out << problems.size() << " problems\n";
    return problems.empty() ? kCommandDone : kCommandFailed;
}

bool isTableName(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".dbf";
}

int checkFolder(const std::string& folder, std::ostream& out, std::ostream& err)
{
    std::error_code e, notFile;
    std::vector<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(folder, e))
        if (isTableName(entry.path()) && entry.is_regular_file(notFile))
            tables.push_back(entry.path().string());
    if (e) {
        err << "bmtool check: " << folder << ": " << e.message() << '\n';
        return kCommandFailed;
    }
    if (tables.empty()) {
        err << "bmtool check: " << folder << ": the folder holds no tables (.dbf)\n";
        return kCommandFailed;
    }
    std::sort(tables.begin(), tables.end());
    int result = kCommandDone;
    for (const std::string& table : tables)
        result = std::max(result, checkOne(table, true, out, err));
    return result;
}

} // namespace

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "usage: bmtool check TABLE | FOLDER\n";
        return kCommandUsage;
    }
    std::error_code e;
    if (std::filesystem::is_directory(args[0], e))
        return checkFolder(args[0], out, err);
    return checkOne(args[0], false, out, err);
}
