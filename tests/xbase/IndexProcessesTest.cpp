/*
 * Shares one table among separate processes and checks that the index stays in step with it. SetUp
 * builds the table and four tags while exclusive, then turns exclusive off so that children and
 * the test open the table shared. In one test eight writers append and change rows at once while a
 * reader keeps walking and seeking the ID tag; afterwards every row must be found through its
 * identifier. In the other a writer is killed at a random moment, again and again; the rows it
 * confirmed must be whole, and an index that checkIndex finds out of step is rebuilt with
 * d4reindex.
 */
#include "ChildProcess.h"
#include "XbaseFixture.h"

#include "xbase/Index.h"
#include "xbase/IndexC4.h"
#include "xbase/IndexCheck.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <unistd.h>

using namespace xbase;

namespace {

// A table with character, numeric and date tags, one of them filtered, as
// several processes share it.
class IndexProcesses : public XbaseFixture {
protected:
    void SetUp() override
    {
        m_engine.settings().exclusive = true;
        // The memo field makes each append write the memo file as well.
        Table* t = create("p.dbf", {"ID:N:10", "NAME:C:24", "DAY:D:8", "OWNER:N:3", "NOTE:M:10"});
        ASSERT_NE(t, nullptr);
        // NAME and OWNER leave deleted rows out, so deleting and recalling moves rows in and out
        // of them.
        XB_ASSERT_OK(Index::create(*t,
                                   {{"ID", "id", ""},
                                    {"NAME", "UPPER(name)", ".NOT.DELETED()"},
                                    {"DAY", "DTOS(day)+STR(owner,3)", ""},
                                    {"OWNER", "owner", ".NOT.DELETED()"}}));
        close(t);
        m_engine.settings().exclusive = false;
    }

    // Returns the first failing step's status. Names and dates are spread by id: id 1001 gives
    // "name 919" (1001 * 7919 = 7926919) and "2024" + "12" + "23".
    static Status appendRow(Table* t, int id, int owner)
    {
        XB_RETURN_IF_ERROR(t->appendStart());
        XB_RETURN_IF_ERROR(t->blank());
        XB_RETURN_IF_ERROR(t->field("ID")->assignLong(id));
        XB_RETURN_IF_ERROR(t->field("NAME")->assignText("name " + std::to_string(id * 7919 % 1000)));
        XB_RETURN_IF_ERROR(
            t->field("DAY")->assignText("2024" + std::to_string(10 + id % 3) + std::to_string(10 + id % 19)));
        XB_RETURN_IF_ERROR(t->field("OWNER")->assignLong(owner));
        XB_RETURN_IF_ERROR(t->field("NOTE")->assignMemo("memo " + std::to_string(id)));
        return t->append();
    }

    // Renames or deletes a random earlier row of this owner.
    static Status changeRow(Table* t, std::mt19937& rng, int owner)
    {
        uint32_t count = 0;
        XB_RETURN_IF_ERROR(t->recordCount(&count));
        const uint32_t recno = 1 + rng() % count;
        XB_RETURN_IF_ERROR(t->lock(recno));
        XB_RETURN_IF_ERROR(t->go(recno));
        if (t->field("OWNER")->asLong() == owner) {
            if (rng() % 4 == 0)
                XB_RETURN_IF_ERROR(t->deleted() ? t->recall() : t->deleteRecord());
            else
                XB_RETURN_IF_ERROR(t->field("NAME")->assignText("renamed " + std::to_string(rng() % 1000)));
        }
        return t->unlock();
    }

    void expectConsistent(Table* t)
    {
        std::vector<std::string> problems;
        XB_ASSERT_OK(checkIndex(*t, &problems));
        for (const std::string& p : problems)
            ADD_FAILURE() << p;
    }
};

TEST_F(IndexProcesses, EightWritersAtOnceLeaveEveryTagInStep)
{
    // Identifiers are w * 1000 + i, unique across writers: writer 3's eighth row is 3007.
    constexpr int kWriters = 8, kRows = 60;
    const std::string file = path("p.dbf");
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int w = 1; w <= kWriters; ++w) {
        children.push_back(std::make_unique<ChildProcess>([file, w](ChildProcess& self) {
            Engine engine;
            engine.settings().lockDelayMs = 1;
            Table* t = nullptr;
            if (!engine.openTable(file, &t).isOk())
                ::_exit(1);
            // Reports ready, then blocks until the test has readied everyone and sends 'G'.
            self.send('R');
            self.receive(); // all start together
            std::mt19937 rng{uint32_t(w)};
            for (int i = 0; i < kRows; ++i) {
                Status s = appendRow(t, w * 1000 + i, w);
                // Every third row also changes an earlier row.
                if (s.isOk() && i % 3 == 2)
                    s = changeRow(t, rng, w);
                if (!s.isOk()) {
                    // Each exit code names the point of failure: 1 open, 2 a write, 3 the close.
                    std::fprintf(stderr, "writer %d: %s\n", w, s.toString().c_str());
                    ::_exit(2);
                }
            }
            ::_exit(engine.closeTable(t).isOk() ? 0 : 3);
        }));
    }
    // A reader walks and seeks all along; it must never fail or see the
    // identifiers out of order.
    ChildProcess reader([file](ChildProcess& self) {
        Engine engine;
        Table* t = nullptr;
        if (!engine.openTable(file, &t).isOk() || d4tagSelect(t, d4tag(t, "ID")) != C4_SUCCESS)
            ::_exit(1);
        self.send('R');
        int walks = 0;
        // Walks until the test sends 'S', after the writers are done.
        while (self.receive(0) != 'S') {
            long last = -1;
            int rc = d4top(t);
            for (; rc == C4_SUCCESS; rc = d4skip(t, 1)) {
                const long id = f4long(d4field(t, "ID"));
                // Identifiers are unique, so in the ID tag each must be larger than the one
                // before.
                if (id <= last)
                    ::_exit(2);
                last = id;
            }
            // A walk must end at C4_EOF, and the last identifier seen must be found by seeking it.
            if (rc != C4_EOF || (last > 0 && d4seekDouble(t, double(last)) != C4_SUCCESS))
                ::_exit(3);
            ++walks;
        }
        ::_exit(walks > 0 ? 0 : 4);
    });
    // Every child must report 'R' before any writer gets 'G'.
    ASSERT_EQ(reader.receive(), 'R');
    for (auto& c : children)
        ASSERT_EQ(c->receive(), 'R');
    for (auto& c : children)
        c->send('G');
    for (auto& c : children)
        EXPECT_EQ(c->wait(), 0);
    reader.send('S');
    EXPECT_EQ(reader.wait(), 0);

    Table* t = open("p.dbf");
    ASSERT_NE(t, nullptr);
    uint32_t count = 0;
    XB_ASSERT_OK(t->recordCount(&count));
    // 8 writers x 60 rows = 480 records.
    EXPECT_EQ(count, uint32_t(kWriters * kRows));
    expectConsistent(t);
    // Every row is found through its identifier.
    ASSERT_EQ(d4tagSelect(t, d4tag(t, "ID")), C4_SUCCESS);
    for (int w = 1; w <= kWriters; ++w)
        for (int i = 0; i < kRows; ++i) {
            // ID has no filter, so rows a writer deleted are found as well.
            ASSERT_EQ(d4seekDouble(t, w * 1000 + i), C4_SUCCESS) << w * 1000 + i;
            EXPECT_EQ(t->field("OWNER")->asLong(), w);
        }
    close(t);
}

TEST_F(IndexProcesses, AWriterKilledAtAnyMomentLeavesFilesThatOpenAndAnIndexThatCanBeRepaired)
{
    const std::string file = path("p.dbf");
    // A fixed seed repeats the same kill delays on each run.
    std::mt19937 rng(42);
    uint32_t confirmed = 0;
    int repaired = 0;
    // Sixty kills at least, and more while few rows have been written (a
    // slow build, a busy machine): kills must land among rows, not only
    // before the first.
    for (int round = 0; round < 60 || (confirmed <= 60 && round < 600); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each row carries its record number as identifier and memo text.
        ChildProcess child([file, round](ChildProcess& self) {
            Engine engine;
            Table* t = nullptr;
            if (!engine.openTable(file, &t).isOk())
                ::_exit(1);
            std::mt19937 rng{uint32_t(round)};
            self.send('R');
            for (;;) {
                uint32_t count = 0;
                // The identifier is count + 1, the number the new record gets, and the memo
                // repeats it.
                if (!t->recordCount(&count).isOk() || !appendRow(t, int(count + 1), 1).isOk()
                    || !changeRow(t, rng, 1).isOk())
                    ::_exit(2);
                self.send('a'); // this row is on disk
            }
        });
        ASSERT_EQ(child.receive(), 'R');
        // Kills land anywhere from 0 to just under 20 ms after the child is ready.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        child.kill();
        EXPECT_EQ(child.wait(), -1); // killed, not failed
        // Each 'a' the child sent before it died is a row known to be on disk.
        for (char c = child.receive(0); c == 'a'; c = child.receive(0))
            ++confirmed;

        Table* t = open("p.dbf");
        ASSERT_NE(t, nullptr);
        uint32_t count = 0;
        XB_ASSERT_OK(t->recordCount(&count));
        ASSERT_GE(count, confirmed);
        // Checks the last five confirmed rows and every row past them, including any written after
        // the last 'a'.
        for (uint32_t id = confirmed > 5 ? confirmed - 5 : 1; id <= count; ++id) {
            XB_ASSERT_OK(t->go(id));
            EXPECT_EQ(t->field("ID")->asLong(), int64_t(id));
            const std::string* memo = nullptr;
            XB_ASSERT_OK(t->field("NOTE")->memo(&memo));
            EXPECT_EQ(*memo, "memo " + std::to_string(id));
        }
        // The next round counts from everything now in the file.
        confirmed = count;
        std::vector<std::string> problems;
        XB_ASSERT_OK(checkIndex(*t, &problems));
        close(t);
        if (problems.empty())
            continue;
        // The index lost step with the table: re-indexing brings it back.
        ++repaired;
        // Rebuilding the index needs the table exclusive; shared access is restored before the
        // next round.
        m_engine.settings().exclusive = true;
        t = open("p.dbf");
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(d4reindex(t), C4_SUCCESS);
        expectConsistent(t);
        close(t);
        m_engine.settings().exclusive = false;
    }
    EXPECT_GT(confirmed, 60u);
    std::printf("[ INFO     ] %u rows written, %d repairs\n", confirmed, repaired);
}

} // namespace
