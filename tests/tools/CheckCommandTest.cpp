#include "TestSupport.h"
#include "xbase/Coding.h"
#include "xbase/Engine.h"
#include "xbase/Index.h"
#include "xbase/Table.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

bmtest::ToolRun check(const QStringList& args)
{
    return bmtest::runBmtool(QStringList{QStringLiteral("check")} + args);
}

// Twenty records NAME "name 0" .. "name 19" with tags on the name and on
// the number; record n's NAME starts at byte 1 of its record.
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.settings().exclusive = true;
        xbase::TableDefinition def;
        def.fields = {{"NAME", 'C', 0, 12}, {"NUM", 'N', 0, 6}};
        xbase::Table* t = nullptr;
        ASSERT_TRUE(m_engine.createTable(m_table.toStdString(), def, &t).isOk());
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(t->appendStart().isOk());
            ASSERT_TRUE(t->blank().isOk());
            ASSERT_TRUE(t->field("NAME")->assignText("name " + std::to_string(i)).isOk());
            ASSERT_TRUE(t->field("NUM")->assignLong(i).isOk());
            ASSERT_TRUE(t->append().isOk());
        }
        ASSERT_TRUE(xbase::Index::create(*t, {{"NAME", "UPPER(name)", ".NOT.DELETED()"}, {"NUM", "num", ""}}).isOk());
        m_headerLength = t->header().headerLength;
        m_recordLength = t->header().recordLength;
        ASSERT_TRUE(m_engine.closeTable(t).isOk());
    }

    // Changes record `recno`'s NAME in the file, behind the index's back.
    void renameBehindTheIndex(int recno, const char* name)
    {
        QFile f(m_table);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(m_headerLength + qint64(recno - 1) * m_recordLength + 1));
        f.write(QByteArray(name).leftJustified(12, ' '));
    }

    bmtest::TempFolder m_dir;
    QString m_table = m_dir.file(QStringLiteral("t.dbf"));
    xbase::Engine m_engine;
    int m_headerLength = 0, m_recordLength = 0;
};

} // namespace

TEST_F(CheckCommand, ATableInStepWithItsIndexPasses)
{
    const bmtest::ToolRun r = check({m_table});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("2 tags agree with 20 records\n"));
}

TEST_F(CheckCommand, ReportsEachMissingAndExtraKeyAndFails)
{
    renameBehindTheIndex(3, "zebra");
    const bmtest::ToolRun r = check({m_table});
    EXPECT_EQ(r.exitCode, 1);
    const QString cdx = m_dir.file(QStringLiteral("t.cdx"));
    EXPECT_EQ(r.out,
              QStringLiteral("tag NAME: %1: record 3 extra, key 'NAME 2'\n"
                             "tag NAME: %1: record 3 missing, key 'ZEBRA'\n"
                             "2 problems\n")
                  .arg(cdx));
}

TEST_F(CheckCommand, AMissingIndexFileAndABadCallFail)
{
    ASSERT_TRUE(QFile::remove(m_dir.file(QStringLiteral("t.cdx"))));
    const bmtest::ToolRun r = check({m_table});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("is missing")));
    EXPECT_EQ(check({}).exitCode, 2);
    EXPECT_EQ(check({m_dir.file(QStringLiteral("none.dbf"))}).exitCode, 1);
}

namespace {

// 300 records with a memo each and a tag on the name, whose tree has an
// interior root over several leaves; the verbs find the pages and memo
// pointers to damage. Field NOTES starts at byte 41 of a record.
class CheckDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.settings().exclusive = true;
        xbase::TableDefinition def;
        def.fields = {{"NAME", 'C', 0, 40}, {"NOTES", 'M', 0, 10}};
        xbase::Table* t = nullptr;
        ASSERT_TRUE(m_engine.createTable(m_table.toStdString(), def, &t).isOk());
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(t->appendStart().isOk());
            ASSERT_TRUE(t->blank().isOk());
            ASSERT_TRUE(t->field("NAME")->assignText("customer " + std::to_string(i * 37 % 300)).isOk());
            ASSERT_TRUE(t->field("NOTES")->assignMemo("note of record " + std::to_string(i + 1)).isOk());
            ASSERT_TRUE(t->append().isOk());
        }
        ASSERT_TRUE(xbase::Index::create(*t, {{"NAME", "UPPER(name)", ""}}).isOk());
        m_headerLength = t->header().headerLength;
        m_recordLength = t->header().recordLength;
        ASSERT_TRUE(m_engine.closeTable(t).isOk());
        m_cdx = bytesOf(QStringLiteral("t.cdx"));
        ASSERT_FALSE(uint8_t(m_cdx[root()]) & 2) << "the root must be an interior node";
    }

    QByteArray bytesOf(const QString& name) const
    {
        QFile f(m_dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void patch(const QString& name, qint64 at, const QByteArray& bytes) const
    {
        QFile f(m_dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    uint32_t cdxWord(uint32_t at) const
    {
        return xbase::coding::getU32LE(reinterpret_cast<const uint8_t*>(m_cdx.constData()) + at);
    }
    // The NAME tag's header is at 0x600.
    uint32_t root() const { return cdxWord(0x600); }
    uint32_t firstLeaf() const
    {
        uint32_t n = root();
        while (!(uint8_t(m_cdx[n]) & 2)) // the child of an interior page's first entry, key length 40
            n = xbase::coding::getU32BE(reinterpret_cast<const uint8_t*>(m_cdx.constData()) + n + 12 + 44);
        return n;
    }
    // Sets leaf `page`'s right neighbour.
    void linkRight(uint32_t page, uint32_t to)
    {
        QByteArray word(4, '\0');
        xbase::coding::putU32LE(reinterpret_cast<uint8_t*>(word.data()), to);
        patch(QStringLiteral("t.cdx"), page + 8, word);
    }
    // Puts `n` blanks into the table at `at`, moving what follows.
    void splice(qint64 at, int n) const
    {
        QByteArray bytes = bytesOf(QStringLiteral("t.dbf"));
        bytes.insert(at, QByteArray(n, ' '));
        putBack(bytes);
    }
    void putBack(const QByteArray& dbf) const
    {
        QFile f(m_table);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(dbf), dbf.size());
    }
    // Writes `pointer` (ten characters) as record `recno`'s memo pointer.
    void pointMemo(int recno, const char* pointer)
    {
        patch(QStringLiteral("t.dbf"), m_headerLength + qint64(recno - 1) * m_recordLength + 41, QByteArray(pointer));
    }

    bmtest::TempFolder m_dir;
    QString m_table = m_dir.file(QStringLiteral("t.dbf"));
    QString m_fpt = m_dir.file(QStringLiteral("t.fpt"));
    xbase::Engine m_engine;
    int m_headerLength = 0, m_recordLength = 0;
    QByteArray m_cdx;
};

TEST_F(CheckDamage, ASoundTableSaysItsIndexAndMemoFileAgree)
{
    const bmtest::ToolRun r = check({m_table});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1 tags and the memo file agree with 300 records\n"));
}

// Header damage that other readers take at its word (a count below the
// records the file holds shows them fewer rows, or none): each fault is one
// line that names the table, and the check fails until the file is put back.
TEST_F(CheckDamage, HeaderDamageIsNamedWithTheTable)
{
    const QByteArray sound = bytesOf(QStringLiteral("t.dbf"));
    const qint64 lastRecord = m_headerLength + 299 * m_recordLength;
    auto count = [&](uint32_t n) {
        QByteArray word(4, '\0');
        xbase::coding::putU32LE(reinterpret_cast<uint8_t*>(word.data()), n);
        patch(QStringLiteral("t.dbf"), 4, word);
    };
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* says;
    } cases[] = {
        {"record count 0", [&] { count(0); }, "record count 0 is less than the file holds (300)"},
        {"record count 3 fewer", [&] { count(297); }, "record count 297 is less than the file holds (300)"},
        // Into the memo pointer, which stays blank: nothing else is wrong.
        {"28 bytes spliced into the last record", [&] { splice(lastRecord + 41, 28); },
         "the 29 bytes after the last whole record (300) are no record of 51 bytes and no end byte"},
        {"45 bytes spliced into the last record", [&] { splice(lastRecord + 41, 45); },
         "the 46 bytes after the last whole record (300) are no record of 51 bytes and no end byte"},
        {"two fields of one name", [&] { patch(QStringLiteral("t.dbf"), 64, QByteArray("NAME\0\0\0\0\0\0\0", 11)); },
         "field NAME appears twice"},
        {"a name of 11 bytes with bytes above 127",
         [&] { patch(QStringLiteral("t.dbf"), 64, QByteArray("NOTES\xC9\xC9\xC9\xC9\xC9\xC9")); },
         "field 2 has the name 'NOTES\\xC9\\xC9\\xC9\\xC9\\xC9\\xC9', which is no field name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const bmtest::ToolRun r = check({m_table});
        EXPECT_EQ(r.exitCode, 1);
        const QString line = m_table + QStringLiteral(": ") + QString::fromLatin1(c.says);
        EXPECT_EQ(r.out, line + QStringLiteral("\n1 problems\n")) << r.all().toStdString();
        putBack(sound);
    }
    EXPECT_EQ(check({m_table}).exitCode, 0);
}

// A seeded customer table damaged three ways that other readers take at
// the header's word (half a record spliced into the middle, the count
// short by the record after it, a header length one byte long, which
// shifts every record): the check names the fault in the table, and
// neither a seed nor a single append writes a byte into it.
TEST(CheckSeededDamage, ATableTheCheckCallsDamagedIsNotWrittenBySeedOrAppend)
{
    bmtest::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("db"));
    ASSERT_EQ(bmtest::runBmtool({QStringLiteral("mkdb"), folder}).exitCode, 0);
    const QStringList seed{QStringLiteral("seed"),        folder,
                           QStringLiteral("--customers"), QStringLiteral("20"),
                           QStringLiteral("--issues"),    QStringLiteral("0")};
    ASSERT_EQ(bmtest::runBmtool(seed).exitCode, 0);
    const QString dbf = QDir(folder).filePath(QStringLiteral("bcccust.dbf"));
    auto bytes = [&] {
        QFile f(dbf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto put = [&](const QByteArray& b) {
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(b), b.size());
    };
    const QByteArray sound = bytes();
    const int header = xbase::coding::getU16LE(reinterpret_cast<const uint8_t*>(sound.constData()) + 8);
    const int length = xbase::coding::getU16LE(reinterpret_cast<const uint8_t*>(sound.constData()) + 10);
    ASSERT_EQ(xbase::coding::getU32LE(reinterpret_cast<const uint8_t*>(sound.constData()) + 4), 20u);
    const struct {
        const char* name;
        std::function<QByteArray()> damaged;
        QString says;
    } cases[] = {
        {"half a record spliced into the middle",
         [&] { return QByteArray(sound).insert(header + 9 * length + 100, QByteArray(length / 2, 'x')); },
         QStringLiteral("the %1 bytes after the last whole record (20) are no record of %2 bytes and no end byte")
             .arg(length / 2 + 1)
             .arg(length)},
        {"a count one below the records held",
         [&] { return QByteArray(sound).replace(4, 4, QByteArray("\x13\0\0\0", 4)); },
         QStringLiteral("record count 19 is less than the file holds (20)")},
        {"a header length one byte long",
         [&] {
             QByteArray word(2, '\0');
             xbase::coding::putU16LE(reinterpret_cast<uint8_t*>(word.data()), uint16_t(header + 1));
             return QByteArray(sound).replace(8, 2, word);
         },
         QStringLiteral("header length %1 does not match its 29 fields (%2 bytes)").arg(header + 1).arg(header)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = c.damaged();
        put(damaged);
        const bmtest::ToolRun checked = check({dbf});
        EXPECT_EQ(checked.exitCode, 1);
        EXPECT_TRUE(checked.out.startsWith(dbf + QStringLiteral(": ") + c.says + QStringLiteral("\n")))
            << checked.out.toStdString();

        const bmtest::ToolRun seeded = bmtest::runBmtool(seed);
        EXPECT_EQ(seeded.exitCode, 1);
        EXPECT_TRUE(seeded.all().contains(dbf + QStringLiteral(": ") + c.says
                                          + QStringLiteral("; the table is damaged and is not written")))
            << seeded.all().toStdString();
        EXPECT_EQ(bytes(), damaged);

        xbase::Engine engine;
        xbase::Table* t = nullptr;
        ASSERT_TRUE(engine.openTable(dbf.toStdString(), &t).isOk());
        ASSERT_TRUE(t->appendStart().isOk());
        ASSERT_TRUE(t->field("COMPANY")->assignText("one more").isOk());
        const xbase::Status appended = t->append();
        EXPECT_TRUE(appended.isCorruption()) << appended.toString();
        ASSERT_TRUE(engine.closeAll().isOk());
        EXPECT_EQ(bytes(), damaged);
        put(sound);
    }
    EXPECT_EQ(check({dbf}).exitCode, 0);
}

// A descriptor whose type byte no field has is a damaged header: neither
// the check nor a dump reads the records past it as if they were sound.
TEST_F(CheckDamage, AFieldTypeNoFieldHasIsDamageNamedWithTheField)
{
    patch(QStringLiteral("t.dbf"), 32 + 32 + 11, QByteArray(1, char(0xD9)));
    const QString says = m_table + QStringLiteral(": field NOTES has type 0xD9, which no field has");
    for (const char* command : {"check", "dump"}) {
        SCOPED_TRACE(command);
        const bmtest::ToolRun r = bmtest::runBmtool({QString::fromLatin1(command), m_table});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.all().contains(says)) << r.all().toStdString();
    }
}

// A leaf's right link that names the wrong page, or none: the check names
// the page, says where the walk stopped and why, and counts no record as
// missing, since a damaged tree hides what lies past the fault.
TEST_F(CheckDamage, ABrokenSiblingLinkIsNamedAndNoRecordIsCalledMissing)
{
    std::vector<uint32_t> leaves{firstLeaf()};
    while (leaves.size() < 3 && cdxWord(leaves.back() + 8) != 0xFFFFFFFFu)
        leaves.push_back(cdxWord(leaves.back() + 8));
    ASSERT_EQ(leaves.size(), 3u);
    const struct {
        const char* name;
        uint32_t page; // whose right link is damaged
        uint32_t to;
        QString says;
    } cases[] = {
        {"the first leaf to a leaf further on", leaves[0], leaves[2],
         QStringLiteral("tag NAME: walk stopped before its first key: ")},
        {"a later leaf back to the first", leaves[1], leaves[0],
         QStringLiteral("tag NAME: walk stopped on index page at %1 after ").arg(leaves[1])},
        {"a later leaf to none", leaves[1], 0xFFFFFFFFu,
         QStringLiteral(" of the 300 keys the table gives; missing keys are not counted over a damaged tree\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t right = cdxWord(c.page + 8);
        linkRight(c.page, c.to);
        const bmtest::ToolRun r = check({m_table});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("tag NAME: %1: index page at %2: right link does not name the next "
                                                    "node of its level\n")
                                         .arg(m_dir.file(QStringLiteral("t.cdx")))
                                         .arg(c.page)))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("missing,"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("\n2 problems\n"))) << r.out.toStdString();
        linkRight(c.page, right);
    }
    EXPECT_EQ(check({m_table}).exitCode, 0);
}

TEST_F(CheckDamage, AMemoPointerOrBlockThatIsNoMemoFailsNamingTheMemoFile)
{
    const qint64 fptSize = bytesOf(QStringLiteral("t.fpt")).size();
    const QByteArray record5 = bytesOf(QStringLiteral("t.dbf")).mid(m_headerLength + 4 * m_recordLength + 41, 10);
    const uint32_t block5 = record5.trimmed().toUInt();
    ASSERT_GT(block5, 8u);
    const struct {
        const char* name;
        std::function<void()> damage;
        const char* says;
    } cases[] = {
        {"pointer past the end", [&] { pointMemo(5, "   9999999"); },
         "memo pointer 9999999 is past the end of the memo file"},
        {"pointer into the header", [&] { pointMemo(5, "         3"); }, "memo pointer 3 points into the memo header"},
        {"length past the end",
         [&] { patch(QStringLiteral("t.fpt"), block5 * 64 + 4, QByteArray("\x00\x10\x00\x00", 4)); },
         "runs past the end of the file"},
        {"unknown block type", [&] { patch(QStringLiteral("t.fpt"), block5 * 64, QByteArray("\x00\x00\x00\x07", 4)); },
         "has type 7, which no memo has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const bmtest::ToolRun r = check({m_table});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("record 5, field NOTES: ") + m_fpt + QStringLiteral(": ")))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.says))) << r.out.toStdString();
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("\n1 problems\n"))) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("agree"))) << r.out.toStdString();
        pointMemo(5, record5.constData());
        patch(QStringLiteral("t.fpt"), block5 * 64, QByteArray("\x00\x00\x00\x01\x00\x00\x00\x10", 8));
    }
    EXPECT_EQ(bytesOf(QStringLiteral("t.fpt")).size(), fptSize);
    EXPECT_EQ(check({m_table}).exitCode, 0);
}

} // namespace

namespace {

// One flipped bit in bccuser.dbf's field descriptors: the open fails naming
// the table whose header is wrong, and the index it no longer fits.
TEST(CheckHeader, AFieldNameOrLengthFlippedInTheTableHeaderNamesTheTable)
{
    bmtest::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("db"));
    const struct {
        const char* name;
        qint64 at; // in the first field descriptor (ROWID) or the second (LOGIN, 20 characters)
        char bit;
        const char* says;
    } cases[] = {
        {"field name", 32 + 4, 0x01,
         "the table's header has no field ROWID, which tag ROWID of %2 uses: "
         "the table or its index is damaged"},
        {"field length", 64 + 16, 0x04,
         "the table's fields make 16-byte keys of tag ACTIVEUSER, which %2 stores "
         "as 20-byte keys: the table or its index is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        ASSERT_EQ(bmtest::runBmtool({QStringLiteral("mkdb"), folder}).exitCode, 0);
        const QString dbf = QDir(folder).filePath(QStringLiteral("bccuser.dbf"));
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(c.at));
        char byte = 0;
        ASSERT_TRUE(f.getChar(&byte));
        ASSERT_TRUE(f.seek(c.at));
        ASSERT_TRUE(f.putChar(char(byte ^ c.bit)));
        f.close();
        const bmtest::ToolRun r = check({dbf});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  QStringLiteral("bmtool check: Corruption: %1: ").arg(dbf)
                      + QString::fromUtf8(c.says).arg(QDir(folder).filePath(QStringLiteral("bccuser.cdx")))
                      + QStringLiteral("\n"));
    }
}

} // namespace

namespace {

// A database folder: every table, each summed up on a line that begins
// with its path. A damaged table fails the whole check and is named; the
// tables after it are still checked.
TEST(CheckFolder, ChecksEveryTableOfADatabaseFolder)
{
    bmtest::TempFolder dir;
    const QString folder = dir.file(QStringLiteral("db"));
    ASSERT_EQ(bmtest::runBmtool({QStringLiteral("mkdb"), folder}).exitCode, 0);
    bmtest::ToolRun r = check({folder});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << r.out.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(folder + QStringLiteral("/bcc")) && line.contains(QStringLiteral(" agree with ")))
            << line.toStdString();
    EXPECT_TRUE(lines.contains(folder + QStringLiteral("/bccuser.dbf: 3 tags and the memo file agree with 1 records")))
        << r.out.toStdString();

    // 45 bytes into the built-in administrator's row, the one row of bccuser.
    const QString user = QDir(folder).filePath(QStringLiteral("bccuser.dbf"));
    QFile f(user);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes.insert(bytes.size() - 100, QByteArray(45, 'x'));
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    r = check({folder});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(user
                               + QStringLiteral(": the 46 bytes after the last whole record (1) are no record of "
                                                "302 bytes and no end byte\n")))
        << r.out.toStdString();
    EXPECT_EQ(r.out.count(QStringLiteral(" agree with ")), 9) << r.out.toStdString();

    const QString empty = dir.file(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    r = check({empty});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("bmtool check: %1: the folder holds no tables (.dbf)\n").arg(empty));
}

} // namespace
