#include "XbaseFixture.h"

#include "xbase/FileMap.h"
#include "xbase/Index.h"
#include "xbase/IndexC4.h"
#include "xbase/RecordCache.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

using xbase::FileMap;
using xbase::Table;

namespace {

constexpr uint32_t kRecords = 3000; // 300 KB of records: several chunks of a map
constexpr uint32_t kLength = 100;
constexpr uint64_t kPage = 4096;

// How much of the files the maps of the process may serve.
enum class Maps { All, None, OneChunk };

std::string mapsName(const ::testing::TestParamInfo<Maps>& info)
{
    switch (info.param) {
    case Maps::All: return "MapsServeAll";
    case Maps::None: return "NoMaps";
    case Maps::OneChunk: return "MapsServeOneChunk";
    }
    return "";
}

// Walks of a shared handle over a table that another open changes, cuts
// back and extends under them, whether the maps serve the records, none of
// them or a part: the walk reads whole records as the file holds them, at
// the latest once the bound of freshness (RecordCache::kMaxAgeMs) has
// passed. The table holds records NAME "r1".."r3000", NUM 1..3000, with a
// tag on NUM; another open is a handle of an engine of its own, or a plain
// cut of the file.
class SharedWalk : public XbaseFixture, public ::testing::WithParamInterface<Maps> {
protected:
    SharedWalk() : XbaseFixture(ClockByHand{}) {}

    void SetUp() override
    {
        m_budget = FileMap::budget();
        m_engine.settings().exclusive = true;
        Table* t = create("t.dbf", {"NAME:C:40", "PAD:C:51", "NUM:N:8"}, true);
        ASSERT_EQ(t->layout().recordLength(), kLength);
        for (uint32_t i = 1; i <= kRecords; ++i)
            appendTexts(t, {{"NAME", "r" + std::to_string(i)}, {"NUM", std::to_string(i)}});
        XB_ASSERT_OK(xbase::Index::create(*t, {{"NUM", "num", ""}}));
        m_headerLength = t->header().headerLength;
        close(t);
        m_engine.settings().exclusive = false;
        m_original = readFile("t.dbf");
        if (GetParam() == Maps::None)
            FileMap::setBudget(0);
        else if (GetParam() == Maps::OneChunk)
            FileMap::setBudget(FileMap::servedBytes() + (size_t(1) << FileMap::kChunkShift));
    }
    void TearDown() override
    {
        if (m_written)
            XB_EXPECT_OK(m_writer.closeTable(m_written));
        FileMap::setBudget(m_budget);
    }

    uint64_t recordAt(uint32_t recno) const { return m_headerLength + uint64_t(recno - 1) * kLength; }

    static std::string trimmed(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }
    static std::string name(Table* t) { return trimmed(t->field("NAME")->raw()); }

    // The current record is whole: no byte of it is a zero (its fields
    // hold only text and digits), and its number is the one it stands at.
    static void expectWhole(Table* t, uint32_t num)
    {
        const uint8_t* r = t->record();
        EXPECT_EQ(std::find(r, r + kLength, uint8_t(0)), r + kLength) << "record " << t->recNo();
        EXPECT_EQ(t->field("NUM")->raw(), std::string(8 - std::to_string(num).size(), ' ') + std::to_string(num))
            << "record " << t->recNo();
    }

    static void skipTo(Table* t, uint32_t recno)
    {
        XB_ASSERT_OK(t->top());
        while (t->recNo() < recno && !t->eof())
            XB_ASSERT_OK(t->skip(1));
        ASSERT_EQ(t->recNo(), recno);
    }

    // Gives NAME of `recno` a new text through the other open.
    void rewrite(uint32_t recno, const std::string& text)
    {
        if (!m_written)
            XB_ASSERT_OK(m_writer.openTable(path("t.dbf"), &m_written));
        XB_ASSERT_OK(m_written->go(recno));
        XB_ASSERT_OK(m_written->lock(recno));
        XB_ASSERT_OK(m_written->field("NAME")->assignText(text));
        XB_ASSERT_OK(m_written->unlock());
    }

    // Cuts the file back to `size` as a journal's play-back does, the
    // header's count set to the records left whole.
    void cutBack(uint64_t size)
    {
        truncate("t.dbf", size_t(size));
        const uint32_t count = uint32_t((size - m_headerLength) / kLength);
        const uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
        const int fd = ::open(path("t.dbf").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::pwrite(fd, bytes, 4, 4), 4);
        ::close(fd);
    }

    // The handle's engine tells time by m_clock.
    void waitFreshness() { m_clock.advanceMillis(xbase::RecordCache::kMaxAgeMs); }

    size_t m_budget = 0;
    size_t m_headerLength = 0;
    std::vector<uint8_t> m_original;
    xbase::Engine m_writer;
    Table* m_written = nullptr;
};

} // namespace

TEST_P(SharedWalk, RecordsAnotherOpenRewroteAreReadAsTheFileHoldsThem)
{
    Table* t = open("t.dbf");
    skipTo(t, 100);
    // Ahead of the walk, the current record, one behind it, one in another chunk.
    for (uint32_t recno : {101u, 100u, 50u, 2000u})
        rewrite(recno, "w" + std::to_string(recno));
    waitFreshness();
    XB_ASSERT_OK(t->skip(1));
    EXPECT_EQ(name(t), "w101");
    XB_ASSERT_OK(t->skip(-1));
    EXPECT_EQ(name(t), "w100");
    XB_ASSERT_OK(t->go(50));
    EXPECT_EQ(name(t), "w50");
    while (t->recNo() < 2000 && !t->eof())
        XB_ASSERT_OK(t->skip(1));
    EXPECT_EQ(name(t), "w2000");
    XB_ASSERT_OK(t->skip(1));
    EXPECT_EQ(name(t), "r2001");

    // In tag order, a seek and the steps after it.
    ASSERT_EQ(d4tagSelect(t, d4tag(t, "NUM")), C4_SUCCESS);
    ASSERT_EQ(d4seekDouble(t, 300), C4_SUCCESS);
    EXPECT_EQ(name(t), "r300");
    rewrite(301, "w301");
    rewrite(300, "w300");
    waitFreshness();
    ASSERT_EQ(d4skip(t, 1), C4_SUCCESS);
    EXPECT_EQ(name(t), "w301");
    ASSERT_EQ(d4skip(t, -1), C4_SUCCESS);
    EXPECT_EQ(name(t), "w300");
    close(t);
}

// Cut back as a journal puts a file back (at a record's end), or anywhere
// by a program that knows nothing of records: the walk meets the records
// before the cut, whole, and nothing of the one the cut went through.
TEST_P(SharedWalk, AWalkEndsAtTheLastWholeRecordOfAFileAnotherOpenCutBack)
{
    // A record that lies in one page with the byte after it, and one that
    // crosses the end of a page far enough from its start.
    uint32_t inPage = 1000, acrossPage = 1000;
    while (recordAt(inPage + 1) / kPage != (recordAt(inPage + 1) + kLength) / kPage)
        ++inPage;
    auto pageEnd = [&](uint32_t recno) { return (recordAt(recno) / kPage + 1) * kPage; };
    while (!(recordAt(acrossPage + 1) + 10 < pageEnd(acrossPage + 1)
             && recordAt(acrossPage + 2) > pageEnd(acrossPage + 1)))
        ++acrossPage;
    const struct {
        const char* what;
        uint32_t whole; // the last whole record left
        uint64_t cut;
    } cuts[] = {
        {"at a record's end", 1500, recordAt(1501)},
        {"in the middle of a record, in one page with the byte after it", inPage, recordAt(inPage + 1) + kLength / 2},
        {"just after a record's deleted mark", inPage, recordAt(inPage + 1) + 1},
        {"just before a record's last byte", inPage, recordAt(inPage + 1) + kLength - 1},
        {"within a record, before the end of the page it crosses", acrossPage, pageEnd(acrossPage + 1) - 5},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.what);
        writeFile("t.dbf", m_original);
        Table* t = open("t.dbf");
        ASSERT_NE(t, nullptr);
        skipTo(t, 10);
        cutBack(c.cut);
        waitFreshness();
        uint32_t last = t->recNo();
        while (!t->eof()) {
            XB_ASSERT_OK(t->skip(1));
            if (t->eof())
                break;
            ASSERT_EQ(t->recNo(), ++last);
            expectWhole(t, last);
        }
        EXPECT_EQ(last, c.whole);
        EXPECT_TRUE(t->go(c.whole + 1).isInvalidArgument());
        XB_ASSERT_OK(t->go(c.whole));
        expectWhole(t, c.whole);

        // The tag still names the records that went: the walk in its order
        // stops there with an error, never with a part of a record.
        ASSERT_EQ(d4tagSelect(t, d4tag(t, "NUM")), C4_SUCCESS);
        ASSERT_EQ(d4seekDouble(t, double(c.whole - 5)), C4_SUCCESS);
        xbase::Status s;
        while ((s = t->skip(1)).isOk() && !t->eof())
            expectWhole(t, t->recNo());
        EXPECT_TRUE(s.isCorruption()) << s.toString();
        EXPECT_EQ(t->recNo(), c.whole);
        ASSERT_EQ(d4tagSelect(t, nullptr), C4_SUCCESS);

        // More of a record after the count than an end byte's room is
        // damage no writer writes over; once the file ends at a record's
        // end again, records another open appends after the cut are read
        // where the cut ones were.
        XB_ASSERT_OK(m_writer.openTable(path("t.dbf"), &m_written));
        if (c.cut > recordAt(c.whole + 1) + 1) {
            const auto cut = readFile("t.dbf");
            XB_ASSERT_OK(m_written->appendStart());
            const xbase::Status refused = m_written->append();
            EXPECT_TRUE(refused.isCorruption()) << refused.toString();
            XB_ASSERT_OK(m_written->discardChanges());
            EXPECT_EQ(readFile("t.dbf"), cut);
            truncate("t.dbf", recordAt(c.whole + 1));
        }
        for (int i = 1; i <= 3; ++i)
            appendTexts(m_written, {{"NAME", "new" + std::to_string(i)}, {"NUM", std::to_string(c.whole + i)}});
        XB_ASSERT_OK(m_writer.closeTable(m_written));
        m_written = nullptr;
        XB_ASSERT_OK(t->go(c.whole));
        for (int i = 1; i <= 3; ++i) {
            XB_ASSERT_OK(t->skip(1));
            ASSERT_FALSE(t->eof());
            EXPECT_EQ(name(t), "new" + std::to_string(i));
            expectWhole(t, c.whole + i);
        }
        XB_ASSERT_OK(t->skip(1));
        EXPECT_TRUE(t->eof());
        close(t);
    }
}

// As a journal put back: cut back to a record's end and extended again to
// the same length, with other records. A walk that read the old ones
// reads the new ones; so does a step in tag order.
TEST_P(SharedWalk, RecordsWrittenAgainAfterACutAreReadAsTheFileHoldsThem)
{
    Table* t = open("t.dbf");
    skipTo(t, kRecords - 15);
    ASSERT_EQ(name(t), "r" + std::to_string(kRecords - 15));
    cutBack(recordAt(kRecords - 9));
    XB_ASSERT_OK(m_writer.openTable(path("t.dbf"), &m_written));
    for (uint32_t recno = kRecords - 9; recno <= kRecords; ++recno)
        appendTexts(m_written, {{"NAME", "again" + std::to_string(recno)}, {"NUM", std::to_string(recno)}});
    waitFreshness();
    for (uint32_t recno = kRecords - 14; recno <= kRecords; ++recno) {
        XB_ASSERT_OK(t->skip(1));
        ASSERT_EQ(t->recNo(), recno);
        EXPECT_EQ(name(t), (recno < kRecords - 9 ? "r" : "again") + std::to_string(recno));
        expectWhole(t, recno);
    }
    XB_ASSERT_OK(t->skip(1));
    EXPECT_TRUE(t->eof());

    ASSERT_EQ(d4tagSelect(t, d4tag(t, "NUM")), C4_SUCCESS);
    ASSERT_EQ(d4seekDouble(t, double(kRecords - 11)), C4_SUCCESS);
    for (uint32_t recno = kRecords - 10; recno <= kRecords - 8; ++recno) {
        ASSERT_EQ(d4skip(t, 1), C4_SUCCESS);
        EXPECT_EQ(name(t), (recno < kRecords - 9 ? "r" : "again") + std::to_string(recno));
    }
    close(t);
}

INSTANTIATE_TEST_SUITE_P(MapsServing, SharedWalk, ::testing::Values(Maps::All, Maps::None, Maps::OneChunk), mapsName);
