#include "ForwardingFile.h"
#include "MemEnv.h"
#include "NameNotesRows.h"
#include "StoppingEnv.h"
#include "XbaseFixture.h"

#include "xbase/Index.h"
#include "xbase/IndexCheck.h"

#include <limits>
#include <random>

// Appending many records as one batch: the rows, memos and keys all arrive,
// the header and index pages are written once, a failure inside the batch
// undoes all of it, and a process that dies anywhere in the batch leaves the
// table as it was before the batch.

using namespace xbase;

namespace {

constexpr const char* kTable = "/mem/batch.dbf";

using Row = NameNotesRow;
using Rows = NameNotesRows;

// Long keys in random order: few entries per page, so that a batch splits
// pages all over the tree.
Rows makeRows(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    Rows rows;
    for (int i = 0; i < n; ++i) {
        std::string name;
        for (int k = 0; k < 90; ++k)
            name += char('A' + rng() % 26);
        rows.push_back({name, std::string(size_t(10 + rng() % 150), char('a' + i % 26))});
    }
    return rows;
}

Status appendRow(Table* t, const Row& row)
{
    XB_RETURN_IF_ERROR(t->appendStart());
    XB_RETURN_IF_ERROR(t->blank());
    XB_RETURN_IF_ERROR(t->field("NAME")->assignText(row.name));
    XB_RETURN_IF_ERROR(t->field("NOTES")->assignMemo(row.notes));
    return t->append();
}

Status makeTable(Env* env, const Rows& first, bool candidate = false)
{
    Engine engine(env);
    engine.settings().exclusive = true;
    TableDefinition def;
    def.fields = {fieldLayout("NAME:C:100"), fieldLayout("NOTES:M:10")};
    def.structuralIndex = true;
    Table* t = nullptr;
    XB_RETURN_IF_ERROR(engine.createTable(kTable, def, &t));
    TagDefinition byName{"NAME", "UPPER(NAME)", ""};
    byName.candidate = candidate;
    XB_RETURN_IF_ERROR(Index::create(*t, {byName, {"LIVE", "NAME", ".NOT.DELETED()"}}));
    for (const Row& row : first)
        XB_RETURN_IF_ERROR(appendRow(t, row));
    return engine.closeTable(t);
}

Status appendBatch(Table* t, const Rows& rows)
{
    XB_RETURN_IF_ERROR(t->beginBatch());
    for (const Row& row : rows)
        XB_RETURN_IF_ERROR(appendRow(t, row));
    return t->endBatch();
}

// As appendBatch, with a read and a flush after every tenth row, so that
// records, memos and index pages reach the files (and are changed again)
// before the batch ends.
Status appendInSteps(Table* t, const Rows& rows)
{
    XB_RETURN_IF_ERROR(t->beginBatch());
    for (size_t i = 0; i < rows.size(); ++i) {
        XB_RETURN_IF_ERROR(appendRow(t, rows[i]));
        if (i % 10 != 9)
            continue;
        XB_RETURN_IF_ERROR(t->go(t->recNo() - 1));
        const std::string* memo = nullptr;
        XB_RETURN_IF_ERROR(t->field("NOTES")->memo(&memo));
        XB_RETURN_IF_ERROR(t->flush());
    }
    return t->endBatch();
}

// Every write: the file's name and the offset it started at.
class RecordingEnv final : public EnvWrapper {
public:
    explicit RecordingEnv(Env* target) : EnvWrapper(target) {}
    std::vector<std::pair<std::string, uint64_t>> writes;

    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
};

class RecordingFile final : public ForwardingFile {
public:
    RecordingFile(RecordingEnv& env, std::unique_ptr<File> target) : ForwardingFile(std::move(target)), m_env(env) {}
    Status writeAt(uint64_t offset, const void* buf, size_t n, Placement where) override
    {
        m_env.writes.emplace_back(path(), offset);
        return ForwardingFile::writeAt(offset, buf, n, where);
    }

private:
    RecordingEnv& m_env;
};

Status RecordingEnv::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out)
{
    return openForwarded<RecordingFile>(*this, path, mode, out);
}

void expectSound(Table* t, const Rows& expected)
{
    Rows found;
    XB_ASSERT_OK(readNameNotesRows(t, &found));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(t->header().recordCount, expected.size());
    std::vector<std::string> problems;
    XB_ASSERT_OK(checkIndex(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(Batch, RowsMemosAndKeysArriveWithTheHeaderAndIndexPagesWrittenOnce)
{
    MemEnv mem;
    const Rows first = makeRows(5, 1), batch = makeRows(400, 2);
    XB_ASSERT_OK(makeTable(&mem, first));
    RecordingEnv env(&mem);
    {
        Engine engine(&env);
        engine.settings().exclusive = true;
        // A small page cache: pages leave it during the batch and must be
        // written as they go.
        engine.settings().indexCachePages = 16;
        Table* t = nullptr;
        XB_ASSERT_OK(engine.openTable(kTable, &t));
        XB_ASSERT_OK(appendBatch(t, batch));
        XB_ASSERT_OK(engine.closeTable(t));
    }
    size_t headerWrites = 0, memoHeaderWrites = 0, recordWrites = 0;
    for (const auto& [path, offset] : env.writes) {
        headerWrites += path == kTable && offset < 32 ? 1 : 0;
        memoHeaderWrites += path == "/mem/batch.fpt" && offset < 512 ? 1 : 0;
        recordWrites += path == kTable && offset >= 32 ? 1 : 0;
    }
    EXPECT_EQ(headerWrites, 1u);
    EXPECT_EQ(memoHeaderWrites, 1u);
    // The records together, then the end byte.
    EXPECT_EQ(recordWrites, 2u);

    // A shared handle, as another user opens the table afterwards.
    Engine engine(&mem);
    Table* t = nullptr;
    XB_ASSERT_OK(engine.openTable(kTable, &t));
    Rows all = first;
    all.insert(all.end(), batch.begin(), batch.end());
    expectSound(t, all);
    const auto files = mem.files();
    const auto& dbf = files.at(kTable);
    EXPECT_EQ(dbf.back(), 0x1A);
    EXPECT_EQ(dbf.size(), t->header().headerLength + all.size() * t->header().recordLength + 1);
    XB_ASSERT_OK(engine.closeTable(t));
}

TEST(Batch, AFailedAppendFailsTheBatchAndEndingItPutsTheFilesBack)
{
    MemEnv mem;
    const Rows first = makeRows(5, 1);
    Rows batch = makeRows(60, 3);
    batch[40] = first[2]; // a key the candidate tag holds already
    XB_ASSERT_OK(makeTable(&mem, first, true));
    auto before = mem.files();

    Engine engine(&mem);
    engine.settings().exclusive = true;
    Table* t = nullptr;
    XB_ASSERT_OK(engine.openTable(kTable, &t));
    XB_ASSERT_OK(t->beginBatch());
    for (size_t i = 0; i < 40; ++i)
        XB_ASSERT_OK(appendRow(t, batch[i]));
    // Reads and a flush inside the batch put records, memos and index pages
    // into the files before the failure.
    XB_ASSERT_OK(t->go(30));
    const std::string* memo = nullptr;
    XB_ASSERT_OK(t->field("NOTES")->memo(&memo));
    EXPECT_EQ(*memo, batch[24].notes);
    XB_ASSERT_OK(t->flush());
    ASSERT_NE(mem.files().at(kTable), before.at(kTable));
    const Status refused = appendRow(t, batch[40]);
    ASSERT_FALSE(refused.isOk());
    // What follows is refused with the same failure.
    const Status later = appendRow(t, batch[41]);
    EXPECT_EQ(later.toString(), refused.toString());
    const Status ended = t->endBatch();
    EXPECT_EQ(ended.toString(), refused.toString());
    EXPECT_FALSE(t->inBatch());
    expectSound(t, first);
    XB_ASSERT_OK(engine.closeTable(t));
    // The files as they were, but for the index's change counter, which
    // moves on so that no reader trusts pages of the undone state.
    auto after = mem.files();
    for (auto* files : {&after, &before})
        std::fill_n(files->at("/mem/batch.cdx").begin() + 8, 4, uint8_t(0));
    EXPECT_EQ(after, before);
}

TEST(Batch, NeedsAnExclusiveHandleAndCloseEndsAnOpenBatch)
{
    MemEnv mem;
    XB_ASSERT_OK(makeTable(&mem, makeRows(3, 1)));
    {
        Engine engine(&mem);
        Table* t = nullptr;
        XB_ASSERT_OK(engine.openTable(kTable, &t));
        EXPECT_TRUE(t->beginBatch().isInvalidArgument());
        EXPECT_FALSE(t->inBatch());
        XB_ASSERT_OK(engine.closeTable(t));
    }
    const Rows more = makeRows(20, 4);
    {
        Engine engine(&mem);
        engine.settings().exclusive = true;
        Table* t = nullptr;
        XB_ASSERT_OK(engine.openTable(kTable, &t));
        XB_ASSERT_OK(t->beginBatch());
        EXPECT_TRUE(t->beginBatch().isInvalidArgument());
        for (const Row& row : more)
            XB_ASSERT_OK(appendRow(t, row));
        XB_ASSERT_OK(engine.closeTable(t));
    }
    Engine engine(&mem);
    Table* t = nullptr;
    XB_ASSERT_OK(engine.openTable(kTable, &t));
    Rows all = makeRows(3, 1);
    all.insert(all.end(), more.begin(), more.end());
    expectSound(t, all);
    XB_ASSERT_OK(engine.closeTable(t));
}

// The process dies at every write of the batch in turn (the write gets half
// its bytes through); a fresh open then finds the table as it was before
// the batch, or, once the batch's end got through, with all of it.
TEST(Batch, AProcessThatDiesInTheBatchLeavesTheTableAsItWasBefore)
{
    MemEnv start;
    const Rows first = makeRows(6, 5), batch = makeRows(40, 6);
    XB_ASSERT_OK(makeTable(&start, first));
    const auto initial = start.files();
    Rows all = first;
    all.insert(all.end(), batch.begin(), batch.end());

    auto run = [&](MemEnv& mem, long stopAt, bool* ended) {
        StoppingEnv env(&mem, stopAt);
        Engine engine(&env);
        engine.settings().exclusive = true;
        engine.settings().indexCachePages = 8;
        Table* t = nullptr;
        *ended = engine.openTable(kTable, &t).isOk() && appendInSteps(t, batch).isOk();
        if (!env.stopped())
            (void)engine.closeTable(t);
        return env.writes();
    };
    MemEnv whole;
    for (const auto& [p, b] : initial)
        whole.put(p, b);
    bool ended = false;
    const long writes = run(whole, std::numeric_limits<long>::max(), &ended);
    ASSERT_TRUE(ended);

    for (long n = 1; n <= writes; ++n) {
        MemEnv mem;
        for (const auto& [p, b] : initial)
            mem.put(p, b);
        (void)run(mem, n, &ended);
        Engine engine(&mem);
        engine.settings().exclusive = true;
        Table* t = nullptr;
        XB_ASSERT_OK(engine.openTable(kTable, &t));
        Rows found;
        XB_ASSERT_OK(readNameNotesRows(t, &found));
        // The write that clears the journal may stop half-way too: then the
        // batch is whole although the call did not return.
        ASSERT_TRUE(found == first || found == all)
            << "stopped at write " << n << " of " << writes << ": " << found.size() << " records";
        std::vector<std::string> problems;
        XB_ASSERT_OK(checkIndex(*t, &problems));
        ASSERT_TRUE(problems.empty()) << "stopped at write " << n << ": " << problems.front();
        // The table takes the next batch.
        XB_ASSERT_OK(appendBatch(t, {{"AFTER", "after the crash"}}));
        XB_ASSERT_OK(checkIndex(*t, &problems));
        ASSERT_TRUE(problems.empty()) << "after the crash at write " << n << ": " << problems.front();
        XB_ASSERT_OK(engine.closeTable(t));
    }
}

} // namespace
