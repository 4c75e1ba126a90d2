#include "XbaseFixture.h"

#include <functional>

using xbase::Status;
using xbase::Table;

namespace {

struct Damage {
    const char* name;
    std::function<void(XbaseFixture&)> apply;
    Status::Code code;
    const char* file;   // the file the message must name
    const char* phrase; // what the message must say
    bool atOpen;        // false: the open succeeds and reading record 1's memo fails
};

// A table of two records: NAME C 10, BORN D, NOTES M (FoxPro 2.x).
// Header 32 + 3·32 + 1 = 129 bytes, records of 29 bytes; memo of record 1 at
// block 8 of the memo file.
class DamagedFiles : public XbaseFixture {
public:
    void rebuild()
    {
        for (const char* f : {"d.dbf", "d.fpt"}) {
            if (m_engine.env()->exists(path(f))) {
                ASSERT_TRUE(m_engine.env()->remove(path(f)).isOk());
            }
        }
        Table* t = create("d.dbf", {"NAME:C:10", "BORN:D", "NOTES:M"});
        appendTexts(t, {{"NAME", "one"}, {"NOTES", "first memo"}});
        appendTexts(t, {{"NAME", "two"}, {"NOTES", "second memo"}});
        close(t);
    }
    void patchAt(const char* file, size_t offset, std::vector<uint8_t> bytes) { patch(file, offset, bytes); }
    void cut(const char* file, size_t size) { truncate(file, size); }
    // Puts `n` bytes 'x' into `file` at `offset`, moving what follows.
    void splice(const char* file, size_t offset, size_t n)
    {
        std::vector<uint8_t> bytes = readFile(file);
        bytes.insert(bytes.begin() + std::ptrdiff_t(offset), n, 'x');
        writeFile(file, bytes);
    }
    // Puts a zero byte into `file` at `offset`, moving what follows.
    void insertZero(const char* file, size_t offset)
    {
        std::vector<uint8_t> bytes = readFile(file);
        bytes.insert(bytes.begin() + std::ptrdiff_t(offset), 0);
        writeFile(file, bytes);
    }
    void drop(const char* file) { ASSERT_TRUE(m_engine.env()->remove(path(file)).isOk()); }
};

std::vector<uint8_t> le16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

const std::vector<Damage>& damages()
{
    using F = DamagedFiles;
    auto as = [](auto fn) { return [fn](XbaseFixture& x) { fn(static_cast<F&>(x)); }; };
    // clang-format off
    static const std::vector<Damage> all = {
        {"truncated header", as([](F& f) { f.cut("d.dbf", 20); }), Status::Code::Corruption, "d.dbf", "truncated header", true},
        {"empty file", as([](F& f) { f.cut("d.dbf", 0); }), Status::Code::Corruption, "d.dbf", "truncated header", true},
        {"unknown version", as([](F& f) { f.patchAt("d.dbf", 0, {0x02}); }), Status::Code::Corruption, "d.dbf", "version byte 0x02", true},
        {"header length past the file", as([](F& f) { f.patchAt("d.dbf", 8, le16(60000)); }), Status::Code::Corruption, "d.dbf", "header length 60000", true},
        {"header length too small", as([](F& f) { f.patchAt("d.dbf", 8, le16(10)); }), Status::Code::Corruption, "d.dbf", "header length 10", true},
        {"record length past the file", as([](F& f) { f.patchAt("d.dbf", 10, le16(5000)); }), Status::Code::Corruption, "d.dbf", "more than the file holds", true},
        {"record length shorter than the fields", as([](F& f) { f.patchAt("d.dbf", 10, le16(12)); }), Status::Code::Corruption, "d.dbf", "does not hold the fields", true},
        {"field descriptors past the header", as([](F& f) { f.patchAt("d.dbf", 8, le16(80)); }), Status::Code::Corruption, "d.dbf", "run past the header", true},
        {"record count larger than the file", as([](F& f) { f.patchAt("d.dbf", 4, {0xE8, 0x03, 0, 0}); }), Status::Code::Corruption, "d.dbf", "record count 1000", true},
        {"last record cut short", as([](F& f) { f.cut("d.dbf", 129 + 29 + 10); }), Status::Code::Corruption, "d.dbf", "record count 2", true},
        {"field of a fixed type with a wrong length", as([](F& f) { f.patchAt("d.dbf", 32 + 32 + 16, {3}); }), Status::Code::Corruption, "d.dbf", "BORN of type D has length 3", true},
        {"field of length 0", as([](F& f) { f.patchAt("d.dbf", 32 + 16, {0}); }), Status::Code::Corruption, "d.dbf", "NAME has length 0", true},
        {"field type no field has", as([](F& f) { f.patchAt("d.dbf", 32 + 64 + 11, {0xD9}); }), Status::Code::Corruption, "d.dbf", "field NOTES has type 0xD9, which no field has", true},
        {"missing memo file", as([](F& f) { f.drop("d.fpt"); }), Status::Code::NotFound, "d.fpt", "is missing", true},
        {"truncated memo header", as([](F& f) { f.cut("d.fpt", 100); }), Status::Code::Corruption, "d.fpt", "truncated memo header", true},
        {"memo block size 0", as([](F& f) { f.patchAt("d.fpt", 6, {0, 0}); }), Status::Code::Corruption, "d.fpt", "block size 0", true},
        {"memo pointer past the end", as([](F& f) { f.patchAt("d.dbf", 129 + 19, {' ', ' ', ' ', ' ', '9', '9', '9', '9', '9', '9'}); }), Status::Code::Corruption, "d.fpt", "past the end of the memo file", false},
        {"memo pointer into the header", as([](F& f) { f.patchAt("d.dbf", 129 + 19, {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '3'}); }), Status::Code::Corruption, "d.fpt", "points into the memo header", false},
        {"memo pointer not a number", as([](F& f) { f.patchAt("d.dbf", 129 + 19, {' ', ' ', 'x', ' ', ' ', ' ', ' ', ' ', ' ', '8'}); }), Status::Code::Corruption, "d.dbf", "bad memo pointer", false},
        {"memo length past the end", as([](F& f) { f.patchAt("d.fpt", 512 + 4, {0x7F, 0, 0, 0}); }), Status::Code::Corruption, "d.fpt", "runs past the end", false},
    };
    // clang-format on
    return all;
}

} // namespace

TEST_F(DamagedFiles, EachDamageGivesItsErrorNamingTheFile)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        rebuild();
        d.apply(*this);
        Table* t = nullptr;
        Status s = m_engine.openTable(path("d.dbf"), &t);
        if (!d.atOpen) {
            ASSERT_TRUE(s.isOk()) << s.toString();
            ASSERT_TRUE(t->go(1).isOk());
            const std::string* memo = nullptr;
            s = t->field("NOTES")->memo(&memo);
        }
        EXPECT_EQ(s.code(), d.code) << s.toString();
        EXPECT_NE(s.message().find(path(d.file)), std::string::npos) << s.toString();
        EXPECT_NE(s.message().find(d.phrase), std::string::npos) << s.toString();
        if (!d.atOpen) { // and the row that points where it should not
            EXPECT_EQ(s.message().rfind(path("d.dbf") + ": ", 0), 0u) << s.toString();
            EXPECT_NE(s.message().find("record 1"), std::string::npos) << s.toString();
        }
        XB_ASSERT_OK(m_engine.closeAll());
    }
}

namespace {

struct HeaderDamage {
    const char* name;
    std::function<void(DamagedFiles&)> apply;
    const char* says;        // how a refusal begins, after the table's name; null: the writes go through
    bool countsNone = false; // an exclusive handle, which takes the header's count, reaches no record
};

// Each write of the table: an append, and a changed record written back.
std::vector<std::pair<const char*, std::function<Status(Table*)>>> writes()
{
    return {
        {"append",
         [](Table* t) {
             XB_RETURN_IF_ERROR(t->appendStart());
             XB_RETURN_IF_ERROR(t->field("NAME")->assignText("three"));
             XB_RETURN_IF_ERROR(t->field("NOTES")->assignMemo("third memo"));
             return t->append();
         }},
        {"record written back",
         [](Table* t) {
             XB_RETURN_IF_ERROR(t->lock(1));
             XB_RETURN_IF_ERROR(t->go(1));
             XB_RETURN_IF_ERROR(t->field("NOTES")->assignMemo("a longer first memo than it was"));
             return t->unlock();
         }},
    };
}

} // namespace

// Every write holds the journal lock (and an append the append lock as
// well): no writer can be half-way through an append, and what one that
// died left has been played back. So the header counts every record the
// file holds, with at most the end byte after them, and its length is that
// of its field descriptors. A table where that does not hold is damaged,
// and a write would bury the damage under a new count, take a record
// nobody counted into the table, or write records shifted: every write,
// shared or exclusive, fails naming the table, and no file changes.
TEST_F(DamagedFiles, EveryWriteRefusesATableWhoseCountDisagreesWithItsSize)
{
    static const HeaderDamage cases[] = {
        {"count 0 of 2",
         [](DamagedFiles& f) {
             f.patchAt("d.dbf", 4, {0, 0, 0, 0});
         },
         "record count 0 is less than the file holds (2); the table is damaged and is not written", true},
        {"count 1 of 2, nobody appending",
         [](DamagedFiles& f) {
             f.patchAt("d.dbf", 4, {1, 0, 0, 0});
         },
         "record count 1 is less than the file holds (2); the table is damaged"},
        {"count 1 of 2, 10 bytes spliced into the second record",
         [](DamagedFiles& f) {
             f.patchAt("d.dbf", 4, {1, 0, 0, 0});
             f.splice("d.dbf", 129 + 29 + 5, 10);
         },
         "record count 1 is less than the file holds (2); the table is damaged"},
        {"the file cut through the last record, its count fitting",
         [](DamagedFiles& f) {
             f.patchAt("d.dbf", 4, {1, 0, 0, 0});
             f.cut("d.dbf", 129 + 29 + 10);
         },
         "the 10 bytes after the last whole record (1) are no record of 29 bytes and no end byte; the table is "
         "damaged"},
        {"half a record spliced into the first, the count fitting",
         [](DamagedFiles& f) { f.splice("d.dbf", 129 + 5, 14); },
         "the 15 bytes after the last whole record (2) are no record of 29 bytes and no end byte; the table is "
         "damaged"},
        {"header length one byte too long", [](DamagedFiles& f) { f.patchAt("d.dbf", 8, le16(130)); },
         "header length 130 does not match its 3 fields (129 bytes); the table is damaged and is not written"},
        {"header length one byte short", [](DamagedFiles& f) { f.patchAt("d.dbf", 8, le16(128)); },
         "header length 128 does not match its 3 fields (129 bytes); the table is damaged"},
        {"a zero after the terminator, in the header length",
         [](DamagedFiles& f) {
             f.patchAt("d.dbf", 8, le16(130));
             f.insertZero("d.dbf", 129);
         },
         nullptr},
    };
    for (const HeaderDamage& c : cases)
        for (const auto& [what, write] : writes())
            for (const bool exclusive : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", " + what + (exclusive ? ", exclusive" : ", shared"));
                if (exclusive && c.countsNone && std::string(what) == "record written back")
                    continue;
                rebuild();
                c.apply(*this);
                const auto dbf = readFile("d.dbf"), fpt = readFile("d.fpt");
                m_engine.settings().exclusive = exclusive;
                Table* t = open("d.dbf");
                ASSERT_NE(t, nullptr);
                const Status s = write(t);
                if (!c.says) {
                    XB_EXPECT_OK(s);
                } else {
                    EXPECT_TRUE(s.isCorruption()) << s.toString();
                    EXPECT_EQ(s.message().rfind(path("d.dbf") + ": " + c.says, 0), 0u) << s.toString();
                    (void)t->discardChanges();
                }
                XB_ASSERT_OK(m_engine.closeAll());
                m_engine.settings().exclusive = false;
                if (c.says) {
                    EXPECT_EQ(readFile("d.dbf"), dbf);
                    EXPECT_EQ(readFile("d.fpt"), fpt);
                }
            }
}

// Another program appends under the append lock alone and writes its
// record before its count. While it holds that lock, a write that changes
// neither the count nor the end of the file goes through beside its record
// (whole or in part), and an append waits for the lock. Once the lock is
// free, a record the count still lacks is damage again.
TEST_F(DamagedFiles, AWriteBesideAnotherProgramsAppendGoesThroughWhileItHoldsTheAppendLock)
{
    for (const size_t written : {size_t(14), size_t(29)}) {
        SCOPED_TRACE(std::to_string(written) + " bytes of the other program's record");
        rebuild();
        std::unique_ptr<xbase::File> other;
        XB_ASSERT_OK(m_engine.env()->open(path("d.dbf"), xbase::Env::OpenMode::ReadWrite, &other));
        XB_ASSERT_OK(other->tryLock(Table::kHeaderLockOffset, 1, true));
        std::vector<uint8_t> record(29, ' ');
        std::copy_n("  other", 7, record.begin());
        record.push_back(0x1A); // a whole record goes with the end byte
        XB_ASSERT_OK(other->writeAt(129 + 2 * 29, record.data(), written == 29 ? 30 : written));

        m_engine.settings().lockAttempts = 2;
        m_engine.settings().lockDelayMs = 20;
        Table* t = open("d.dbf");
        ASSERT_NE(t, nullptr);
        XB_EXPECT_OK(writes()[1].second(t)); // record written back
        const Status appended = writes()[0].second(t);
        EXPECT_TRUE(appended.isLocked()) << appended.toString();
        (void)t->discardChanges();

        // The other program is gone without its count.
        XB_ASSERT_OK(other->unlock(Table::kHeaderLockOffset, 1));
        const auto dbf = readFile("d.dbf");
        const Status s = writes()[1].second(t);
        EXPECT_TRUE(s.isCorruption()) << s.toString();
        (void)t->discardChanges();
        XB_ASSERT_OK(m_engine.closeAll());
        EXPECT_EQ(readFile("d.dbf"), dbf);
        m_engine.settings().lockAttempts = -1;
        m_engine.settings().lockDelayMs = 100;
    }
}
