/*
 * Runs the bmtool report command end to end on a freshly made and seeded database, checking its
 * CSV output and printed summary. Each test stores a report definition through a clsDB session,
 * runs the tool into a CSV file, and compares the lines with rows predicted from what bmtool dump
 * shows of the tables. The summary's records-read count and index tag reveal which records the
 * tool visited. The fixture skips each test when the bmtool executable is not in the templates
 * folder, and hooks scripted prompts in for the test's duration.
 */
#include "DataFixture.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <algorithm>

namespace bmtest {
namespace {

// One record of `bmtool dump`: its fields by name, and whether it is deleted.
struct DumpRecord {
    // Set when the record's header line ends with (deleted).
    bool deleted = false;
    QMap<QString, QString> fields;
    // Field value as an int; an absent or non-numeric field gives 0, as QString::toInt does.
    int number(const char* name) const { return fields.value(QLatin1String(name)).toInt(); }
};

// A seeded database, a session on it to store report definitions, and runs
// of `bmtool report` checked against what `bmtool dump` holds.
class ReportCommandTest : public ::testing::Test {
protected:
    // Makes a database in a temporary folder and seeds it with 150 customers and 300 issues; a
    // failing seed prints the tool's output.
    void SetUp() override
    {
        if (!QFile::exists(QDir(templatesDir()).filePath(QStringLiteral("bmtool"))))
            GTEST_SKIP() << "bmtool is not built";
        m_db = m_temp.file(QStringLiteral("db"));
        ASSERT_EQ(runBmtool({QStringLiteral("mkdb"), m_db}).exitCode, 0);
        const ToolRun seed = runBmtool({QStringLiteral("seed"), m_db, QStringLiteral("--customers"),
                                        QStringLiteral("150"), QStringLiteral("--issues"), QStringLiteral("300")});
        ASSERT_EQ(seed.exitCode, 0) << seed.all().toStdString();
        // Routes prompts to m_prompts until TearDown clears the hook with nullptr.
        setPrompts(&m_prompts);
    }
    void TearDown() override { setPrompts(nullptr); }

    // Path of a table file inside the database folder.
    QString table(const char* name) const { return QDir(m_db).filePath(QLatin1String(name)); }

    // A line starting with "record " opens a new DumpRecord. Each following line indented by two
    // spaces adds one NAME: value field to it, and field lines before any record are ignored.
    QList<DumpRecord> dump(const char* name) const
    {
        const ToolRun run = runBmtool({QStringLiteral("dump"), table(name)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QList<DumpRecord> records;
        for (const QString& line : run.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("record "))) {
                records.append(DumpRecord{line.endsWith(QLatin1String("(deleted)")), {}});
            } else if (line.startsWith(QLatin1String("  ")) && !records.isEmpty()) {
                const qsizetype colon = line.indexOf(QLatin1String(": "));
                // For "  CUSTCAT: 1004" the colon is at 9, giving name CUSTCAT and value 1004.
                records.last().fields.insert(line.mid(2, colon - 2), line.mid(colon + 2));
            }
        }
        return records;
    }

    // Stores reports (and may delete a customer) through a session.
    int storeReport(const QString& type, const QString& def)
    {
        // Opens an admin session, saves a new _rptdef record with the given type and definition
        // text, then ends the session.
        clsDB& db = clsDB::instance();
        EXPECT_TRUE(db.startSession(m_db, 1000, QStringLiteral("admin")));
        RecColl coll(db.ReportTable(), -1, QStringLiteral("_rptdef"));
        coll.add(QStringLiteral("title"), QStringLiteral("Report"));
        coll.add(QStringLiteral("type"), type);
        coll.add(QStringLiteral("def"), def);
        coll.add(QStringLiteral("notes"), QString());
        EXPECT_TRUE(db.SaveRecord(coll, false));
        db.endSession();
        // The identifier is read from the collection after SaveRecord, so the save must have
        // filled _rowid.
        return coll.value(QStringLiteral("_rowid")).toInt();
    }

    // Runs the report into a CSV file: its lines, and what the tool printed.
    QStringList report(int id, ToolRun* run)
    {
        const QString csv = m_temp.file(QStringLiteral("out.csv"));
        // The old CSV is removed first, so a run that writes nothing is not judged on an earlier
        // file; with no file the result is an empty list.
        QFile::remove(csv);
        *run = runBmtool({QStringLiteral("report"), m_db, QString::number(id), QStringLiteral("--csv"), csv});
        QFile file(csv);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Lines end with CRLF, so splitting leaves an empty last item, which must be present and
        // is dropped.
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString());
        return lines;
    }

    // The lines a report of Row, Id and one more numbered column gives for
    // the records that pass, sorted by identifier.
    static QStringList expected(const QString& headings, QList<std::pair<int, QString>> rows)
    {
        // Rows are sorted by identifier and numbered from 1 after the headings. For rows (9, A)
        // and (4, B) the lines are the headings, 1,4,B and 2,9,A.
        std::sort(rows.begin(), rows.end());
        QStringList lines{headings};
        for (int i = 0; i < rows.size(); ++i)
            lines.append(QString::number(i + 1) + QLatin1Char(',') + QString::number(rows[i].first) + QLatin1Char(',')
                         + rows[i].second);
        return lines;
    }

    // The most common value of a field among live records.
    static int commonValue(const QList<DumpRecord>& records, const char* field)
    {
        // Tallies each value among live records; max_element compares the counts and returns the
        // first largest, so among tied values the smallest wins.
        QMap<int, int> counts;
        for (const DumpRecord& r : records)
            if (!r.deleted)
                ++counts[r.number(field)];
        return std::max_element(counts.begin(), counts.end()).key();
    }

    TempFolder m_temp;
    QString m_db;
    ScriptedPrompts m_prompts;
};

TEST_F(ReportCommandTest, ACategoryCriterionGivesTheRowsADumpPredictsVisitingOnlyThem)
{
    // Expected rows are the live customers whose CUSTCAT is the most common category, with the
    // last name quoted as the CSV writes texts.
    QList<DumpRecord> customers = dump("bcccust.dbf");
    const int category = commonValue(customers, "CUSTCAT");
    // Customer ID, Last Name; criterion Category = the most common one.
    const int id = storeReport(
        QStringLiteral("C"), QStringLiteral("0\n1~5\n51\n=\n") + QString::number(category) + QStringLiteral("\n1\n1"));
    QList<std::pair<int, QString>> rows;
    for (const DumpRecord& r : customers)
        if (!r.deleted && r.number("CUSTCAT") == category)
            rows.append(
                {r.number("ROWID"), QLatin1Char('"') + r.fields.value(QStringLiteral("LASTNAME")) + QLatin1Char('"')});
    // At least two matches but fewer than all customers, so the criterion really narrows the
    // report.
    ASSERT_GE(rows.size(), 2);
    ASSERT_LT(rows.size(), customers.size());
    const QString headings = QStringLiteral("\"Row\",\"Customer ID\",\"Last Name\"");

    ToolRun run;
    EXPECT_EQ(report(id, &run), expected(headings, rows));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Records read equals the row count: only matching customers were visited, through the custcat
    // tag.
    EXPECT_EQ(run.out,
              QString::number(rows.size()) + QStringLiteral(" rows\nrecords read: ") + QString::number(rows.size())
                  + QStringLiteral("\nindex tag: custcat\n"));

    // A deleted customer is gone from the report.
    {
        clsDB& db = clsDB::instance();
        ASSERT_TRUE(db.startSession(m_db, 1000, QStringLiteral("admin")));
        // Deletes the first matching customer in dump order. Its record stays in the file, marked
        // deleted, so the later dump keeps its size.
        ASSERT_TRUE(db.DeleteRecord(rows.first().first, db.CustomerTable()));
        db.endSession();
    }
    // expected() sorts, so removing the first of the unsorted list drops exactly the deleted
    // customer.
    rows.removeFirst();
    EXPECT_EQ(report(id, &run), expected(headings, rows));
    EXPECT_TRUE(dump("bcccust.dbf").size() == customers.size());

    // Over an index without the tag custcat every live customer is read.
    std::vector<TAG4INFO> tags;
    // Tags of the customer table except custcat, ended by a null entry, from which the index is
    // built anew.
    for (const Schema::TagDef& t : Schema::table(Schema::Table::Cust).tags)
        if (QLatin1String(t.name) != QLatin1String("custcat"))
            tags.push_back({t.name, t.key, t.forExpr, 0, 0});
    tags.push_back({nullptr, nullptr, nullptr, 0, 0});
    CODE4* engine = d4init_v();
    code4accessMode(engine, 1);
    DATA4* t = d4open(engine, table("bcccust.dbf").toStdString().c_str());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(i4create(t, tags.data()), 0);
    d4initUndo(engine);
    EXPECT_EQ(report(id, &run), expected(headings, rows));
    // Without custcat the tool uses the lastname tag and reads every dumped customer but the
    // deleted one, while the rows stay the same.
    EXPECT_EQ(run.out,
              QString::number(rows.size()) + QStringLiteral(" rows\nrecords read: ")
                  + QString::number(customers.size() - 1) + QStringLiteral("\nindex tag: lastname\n"));
}

TEST_F(ReportCommandTest, IssueCriteriaOnStatusAndPrioritySeekTheFirst)
{
    const QList<DumpRecord> issues = dump("bccissues.dbf");
    // Most common status and priority among live issues, so every case has matches.
    const int status = commonValue(issues, "STATUS");
    const int priority = commonValue(issues, "PRIORITY");
    // Status descriptions by catalogue row, because the Status column shows the text rather than
    // the number.
    QMap<int, QString> statusText;
    for (const DumpRecord& c : dump("bcccat.dbf"))
        statusText.insert(c.number("ROWID"), c.fields.value(QStringLiteral("DESC")));
    const QString headings = QStringLiteral("\"Row\",\"Issue ID\",\"Status\"");

    struct Case {
        QString ids, opers, values;
        bool both;
        const char* tag;
    };
    // Criteria on 152 (status) and 153 (priority). With both, the tool seeks by the tag of the
    // first criterion, so the order decides the tag and the records read.
    const Case cases[] = {
        {QStringLiteral("152"), QStringLiteral("="), QString::number(status), false, "status"},
        {QStringLiteral("152~153"), QStringLiteral("=~="),
         QString::number(status) + QLatin1Char('~') + QString::number(priority), true, "status"},
        {QStringLiteral("153~152"), QStringLiteral("=~="),
         QString::number(priority) + QLatin1Char('~') + QString::number(status), true, "priority"},
    };
    for (const Case& c : cases) {
        const int id = storeReport(QStringLiteral("I"),
                                   QStringLiteral("0\n101~110\n") + c.ids + QLatin1Char('\n') + c.opers
                                       + QLatin1Char('\n') + c.values + QStringLiteral("\n1\n1"));
        QList<std::pair<int, QString>> rows;
        int soughtCount = 0;
        for (const DumpRecord& r : issues) {
            if (r.deleted)
                continue;
            const bool statusOk = r.number("STATUS") == status;
            const bool priorityOk = r.number("PRIORITY") == priority;
            // Records read are those that match the first criterion, the one whose tag the case
            // expects.
            soughtCount += (QLatin1String(c.tag) == QLatin1String("status") ? statusOk : priorityOk) ? 1 : 0;
            // A row passes on status alone, or on both when the case has two criteria.
            if (statusOk && (!c.both || priorityOk))
                rows.append({r.number("ROWID"), QLatin1Char('"') + statusText.value(status) + QLatin1Char('"')});
        }
        ASSERT_FALSE(rows.isEmpty());
        ToolRun run;
        EXPECT_EQ(report(id, &run), expected(headings, rows)) << c.ids.toStdString();
        EXPECT_EQ(run.out,
                  QString::number(rows.size()) + QStringLiteral(" rows\nrecords read: ") + QString::number(soughtCount)
                      + QStringLiteral("\nindex tag: ") + QLatin1String(c.tag) + QLatin1Char('\n'));
    }
}

// A text that looks like a number is written as the text it is: a postal
// code keeps its leading zero, a name of digits stays a name. Only the row
// numbers and identifiers are written as numbers.
TEST_F(ReportCommandTest, TextsThatLookLikeNumbersAreWrittenAsTheyAre)
{
    // Adds a customer whose written fields are all empty except a last name and a postal code made
    // of digits.
    int customer = 0;
    {
        clsDB& db = clsDB::instance();
        ASSERT_TRUE(db.startSession(m_db, 1000, QStringLiteral("admin")));
        RecColl coll(db.CustomerTable(), -1, QStringLiteral("_customer"));
        // Each field the _customer record type writes is added empty first.
        for (const Schema::KindField& f : Schema::recordType(QStringLiteral("_customer"))->writes)
            coll.add(QLatin1String(f.name), QString());
        coll.set(QStringLiteral("lastname"), QStringLiteral("0042"));
        coll.set(QStringLiteral("postalcode"), QStringLiteral("01761"));
        EXPECT_TRUE(db.SaveRecord(coll, false));
        db.endSession();
        customer = coll.value(QStringLiteral("_rowid")).toInt();
    }
    // Customer ID, Last Name, Postal Code, with row numbers.
    const int id = storeReport(QStringLiteral("C"), QStringLiteral("0\n1~5~13\n\n\n\n1\n1"));
    ToolRun run;
    const QStringList lines = report(id, &run);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("\"Row\",\"Customer ID\",\"Last Name\",\"Postal Code\""));
    // The customer's line after its row number: identifier as a number, both texts quoted.
    const QString ours = QLatin1Char(',') + QString::number(customer) + QStringLiteral(",\"0042\",\"01761\"");
    const auto line = std::find_if(lines.begin(), lines.end(), [&ours](const QString& l) { return l.endsWith(ours); });
    ASSERT_NE(line, lines.end()) << lines.join(QLatin1Char('\n')).toStdString();
    // The headings sit at index 0, so a line's index in the list is its row number.
    EXPECT_EQ(*line, QString::number(line - lines.begin()) + ours);
}

TEST_F(ReportCommandTest, TheCatalogueIsFoundBesideTheToolItself)
{
    // Column 5 alone and no row numbers, so the first CSV line holds just the Last Name heading.
    const int id = storeReport(QStringLiteral("C"), QStringLiteral("0\n5\n\n\n\n0\n1"));
    const QString csv = m_temp.file(QStringLiteral("plain.csv"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With BM_PROGRAM_DIR removed, the tool must find the catalogue beside its own executable.
    env.remove(QStringLiteral("BM_PROGRAM_DIR"));
    p.setProcessEnvironment(env);
    p.start(QDir(templatesDir()).filePath(QStringLiteral("bmtool")),
            {QStringLiteral("report"), m_db, QString::number(id), QStringLiteral("--csv"), csv});
    // Waits at most sixty seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("\"Last Name\"\r\n"));
}

TEST_F(ReportCommandTest, WrongArgumentsAndReportsThatCannotRunFail)
{
    ToolRun run;
    // No report 4711 exists: exit code 1, no CSV, and a message naming the database.
    EXPECT_EQ(report(4711, &run), QStringList());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("bmtool report: there is no report 4711 in ") + m_db + QStringLiteral("\n"));
    // Type Q is stored, but the tool rejects it as a report type.
    const int odd = storeReport(QStringLiteral("Q"), QStringLiteral("0\n5\n\n\n\n0\n1"));
    EXPECT_EQ(report(odd, &run), QStringList());
    EXPECT_EQ(run.err, QStringLiteral("bmtool report: Invalid report type!\n"));
    // Usage errors exit with 2: a missing report identifier, one that is not a number, and --tsv
    // in place of --csv.
    for (const QStringList& args : {QStringList{QStringLiteral("report"), m_db},
                                    QStringList{QStringLiteral("report"), m_db, QStringLiteral("x"),
                                                QStringLiteral("--csv"), QStringLiteral("f")},
                                    QStringList{QStringLiteral("report"), m_db, QStringLiteral("1000"),
                                                QStringLiteral("--tsv"), QStringLiteral("f")}})
        EXPECT_EQ(runBmtool(args).exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
}

} // namespace
} // namespace bmtest
