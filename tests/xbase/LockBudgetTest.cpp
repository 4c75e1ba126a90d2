#include "XbaseFixture.h"

#include "xbase/Journal.h"
#include "xbase/LockWait.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono;
using xbase::Table;

namespace {

// Every lock of a table is waited for within the session's lock budget: a
// holder that keeps one (a program stopped inside a save) makes the write
// give up once the budget is spent, with nothing of it in the files.
class LockBudget : public XbaseFixture {
protected:
    static constexpr milliseconds kBudget{400};
    // How late a loaded machine may run a thread whose wait has ended.
    static constexpr milliseconds kSlack{600};

    void SetUp() override
    {
        makeThreeNames("b.dbf");
        // The data store's few tries for a record; every other lock is
        // waited for as long as the session's budget allows.
        m_engine.settings().lockAttempts = 3;
        m_engine.settings().lockDelayMs = 1;
        m_engine.settings().lockBudgetMs = int(kBudget.count());
    }

    // Another handle of `file` holding one byte of it.
    std::unique_ptr<xbase::File> hold(const std::string& file, uint64_t offset)
    {
        std::unique_ptr<xbase::File> holder;
        EXPECT_TRUE(xbase::Env::standard()->open(path(file), xbase::Env::OpenMode::ReadWrite, &holder).isOk());
        EXPECT_TRUE(holder && holder->tryLock(offset, 1, true).isOk());
        return holder;
    }

    // What the files hold. The index's change counter is left out: a save
    // that is put back moves it, so that readers read its pages again.
    std::vector<std::vector<uint8_t>> files() const
    {
        std::vector<uint8_t> cdx = readFile("b.cdx");
        std::fill_n(cdx.begin() + 8, 4, uint8_t(0));
        return {readFile("b.dbf"), cdx, readFile("b.fpt")};
    }
};

// What a write of record 2 (its name, or its memo grown past its blocks),
// or an append, needs besides the record's own lock.
struct Write {
    const char* what;
    std::function<xbase::Status(Table&, const std::string& text)> run;
};

xbase::Status renameRow(Table& t, const std::string& name)
{
    XB_RETURN_IF_ERROR(t.go(2));
    XB_RETURN_IF_ERROR(t.lock(2));
    XB_RETURN_IF_ERROR(t.field("NAME")->assignText(name));
    xbase::Status s = t.flush();
    if (!s.isOk())
        (void)t.discardChanges();
    xbase::Status u = t.unlock();
    return s.isOk() ? u : s;
}

xbase::Status growMemo(Table& t, const std::string& text)
{
    XB_RETURN_IF_ERROR(t.go(2));
    XB_RETURN_IF_ERROR(t.lock(2));
    XB_RETURN_IF_ERROR(t.field("NOTES")->assignMemo(text + std::string(300, 'm')));
    xbase::Status s = t.flush();
    if (!s.isOk())
        (void)t.discardChanges();
    xbase::Status u = t.unlock();
    return s.isOk() ? u : s;
}

xbase::Status appendRow(Table& t, const std::string& name)
{
    XB_RETURN_IF_ERROR(t.appendStart());
    XB_RETURN_IF_ERROR(t.field("NAME")->assignText(name));
    xbase::Status s = t.append();
    if (!s.isOk())
        (void)t.discardChanges();
    return s;
}

xbase::Status appendWithMemo(Table& t, const std::string& name)
{
    XB_RETURN_IF_ERROR(t.appendStart());
    XB_RETURN_IF_ERROR(t.field("NAME")->assignText(name));
    XB_RETURN_IF_ERROR(t.field("NOTES")->assignMemo("notes of " + name));
    xbase::Status s = t.append();
    if (!s.isOk())
        (void)t.discardChanges();
    return s;
}

} // namespace

// The locks every writer takes for the moment of one write (append,
// journal, index, memo) wait the whole budget, however few tries a record
// gets: a busy machine may keep a healthy holder, and the writers queued
// before, from running for a while. A record lock waits its tries, and with
// tries without end the budget. Each write gives up within the budget,
// leaves the files as they were, and goes through once the holder lets go.
TEST_F(LockBudget, EveryLockAWriteTakesIsWaitedForNoLongerThanTheBudget)
{
    const uint64_t cdxLock = 0x7FFFFFFE; // the index file's lock byte
    struct Case {
        const char* held;
        const char* file;
        uint64_t offset;
        int attempts;
        Write write;
        milliseconds waits; // at least; give up by waits + kSlack
    };
    const Case cases[] = {
        {"record 2, tries without end", "b.dbf", Table::recordLockOffset(2), -1, {"rename", renameRow}, kBudget},
        {"record 2, three tries", "b.dbf", Table::recordLockOffset(2), 3, {"rename", renameRow}, milliseconds(2)},
        {"append lock", "b.dbf", Table::kHeaderLockOffset, 3, {"append", appendRow}, kBudget},
        {"journal lock", "b.dbf", xbase::Journal::kLockOffset, 3, {"rename", renameRow}, kBudget},
        {"journal lock", "b.dbf", xbase::Journal::kLockOffset, 3, {"append", appendRow}, kBudget},
        {"index lock", "b.cdx", cdxLock, 3, {"rename", renameRow}, kBudget},
        {"memo lock", "b.fpt", 0, 3, {"memo grown", growMemo}, kBudget},
        {"memo lock", "b.fpt", 0, 3, {"append with a memo", appendWithMemo}, kBudget},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.write.what);
        const std::string text = "case " + std::to_string(++n);
        m_engine.settings().lockAttempts = c.attempts;
        Table* t = open("b.dbf");
        ASSERT_NE(t, nullptr);
        const auto before = files();
        {
            std::unique_ptr<xbase::File> holder = hold(c.file, c.offset);
            const uint64_t refused = m_engine.locksRefused();
            const steady_clock::time_point start = steady_clock::now();
            const xbase::Status s = c.write.run(*t, text);
            const auto waited = steady_clock::now() - start;
            EXPECT_TRUE(s.isLocked()) << s.toString();
            EXPECT_GE(waited, c.waits);
            EXPECT_LT(waited, c.waits + kSlack);
            EXPECT_EQ(m_engine.locksRefused(), refused + 1);
            EXPECT_EQ(files(), before) << "the write left part of itself behind";
        }
        XB_EXPECT_OK(c.write.run(*t, text));
        EXPECT_NE(files(), before);
        close(t);
    }
}

// An operation that meets several held locks in turn waits no longer in
// all than one budget: the waits after the first that ran out are tries.
TEST_F(LockBudget, AnOperationsWaitsTogetherLastNoLongerThanTheBudget)
{
    const milliseconds budget(1000); // two of them would outlast the slack
    m_engine.settings().lockBudgetMs = int(budget.count());
    m_engine.settings().lockAttempts = -1;
    Table* t = open("b.dbf");
    ASSERT_NE(t, nullptr);
    std::unique_ptr<xbase::File> record = hold("b.dbf", Table::recordLockOffset(2));
    std::unique_ptr<xbase::File> append = hold("b.dbf", Table::kHeaderLockOffset);
    const steady_clock::time_point start = steady_clock::now();
    {
        xbase::LockDeadline deadline(m_engine);
        EXPECT_TRUE(renameRow(*t, "deux").isLocked());
        EXPECT_TRUE(appendRow(*t, "four").isLocked());
    }
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, budget);
    EXPECT_LT(waited, budget + kSlack);
    // Outside it each wait has its own budget again.
    const steady_clock::time_point again = steady_clock::now();
    EXPECT_TRUE(appendRow(*t, "four").isLocked());
    EXPECT_GE(steady_clock::now() - again, budget);
    close(t);
}

// An operation inside another (a save's identifier inside the save) has a
// deadline of its own, but never a later one than the operation around it:
// once the outer budget is spent, the inner waits are tries, and the outer
// deadline holds again after the inner one ends.
TEST_F(LockBudget, AnInnerDeadlineNeverOutlivesTheOuterOne)
{
    const milliseconds budget(1000); // two of them would outlast the slack
    m_engine.settings().lockBudgetMs = int(budget.count());
    m_engine.settings().lockAttempts = -1;
    Table* t = open("b.dbf");
    ASSERT_NE(t, nullptr);
    std::unique_ptr<xbase::File> record = hold("b.dbf", Table::recordLockOffset(2));
    std::unique_ptr<xbase::File> append = hold("b.dbf", Table::kHeaderLockOffset);
    const steady_clock::time_point start = steady_clock::now();
    {
        xbase::LockDeadline outer(m_engine);
        EXPECT_TRUE(renameRow(*t, "deux").isLocked());
        {
            xbase::LockDeadline inner(m_engine);
            EXPECT_TRUE(appendRow(*t, "four").isLocked());
        }
        EXPECT_TRUE(appendRow(*t, "four").isLocked());
    }
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, budget);
    EXPECT_LT(waited, budget + kSlack);
    close(t);
}

// What is left of the budget: all of it outside an operation; inside one
// what its deadline leaves, down to nothing once that has passed.
TEST_F(LockBudget, WhatIsLeftOfTheBudgetShrinksOnlyInsideAnOperation)
{
    EXPECT_EQ(m_engine.lockBudgetLeft(), kBudget);
    {
        xbase::LockDeadline deadline(m_engine);
        std::this_thread::sleep_for(milliseconds(100));
        const microseconds left = m_engine.lockBudgetLeft();
        EXPECT_LE(left, kBudget - milliseconds(100));
        EXPECT_GT(left, microseconds(0));
        std::this_thread::sleep_for(kBudget);
        EXPECT_EQ(m_engine.lockBudgetLeft(), microseconds(0));
    }
    EXPECT_EQ(m_engine.lockBudgetLeft(), kBudget);
    m_engine.settings().lockBudgetMs = 0;
    EXPECT_EQ(m_engine.lockBudgetLeft(), microseconds(0));
}

namespace {

// Notes what it is told, and when.
class NotedWaits final : public xbase::LockWaitObserver {
public:
    void lockWaitGoesOn(const std::string& path) override { heard.push_back({"on " + path, steady_clock::now()}); }
    void lockWaitEnded(const std::string& path) override { heard.push_back({"ended " + path, steady_clock::now()}); }
    std::vector<std::pair<std::string, steady_clock::time_point>> heard;
};

} // namespace

// A wait that lasts a moment is told to the observer before the thread
// sleeps for the rest of it, and its end once the lock is taken or given
// up; shorter waits are not told at all.
TEST_F(LockBudget, AWaitThatLastsIsToldWithItsFileAndItsEnd)
{
    m_engine.settings().lockAttempts = -1;
    m_engine.settings().lockBudgetMs = 5000;
    NotedWaits observer;
    m_engine.setLockWaitObserver(&observer);
    Table* t = open("b.dbf");
    ASSERT_NE(t, nullptr);
    const std::string dbf = path("b.dbf");
    struct Case {
        milliseconds releaseAfter;
        bool told;
    };
    for (const Case c : {Case{milliseconds(50), false}, Case{milliseconds(900), true}}) {
        SCOPED_TRACE("released after " + std::to_string(c.releaseAfter.count()) + " ms");
        observer.heard.clear();
        std::unique_ptr<xbase::File> holder = hold("b.dbf", Table::kHeaderLockOffset);
        const steady_clock::time_point start = steady_clock::now();
        std::thread release([&holder, start, c] {
            std::this_thread::sleep_until(start + c.releaseAfter);
            (void)holder->unlock(Table::kHeaderLockOffset, 1);
        });
        XB_EXPECT_OK(appendRow(*t, "four"));
        const steady_clock::time_point end = steady_clock::now();
        release.join();
        if (!c.told) {
            EXPECT_TRUE(observer.heard.empty());
            continue;
        }
        ASSERT_EQ(observer.heard.size(), 2u);
        EXPECT_EQ(observer.heard[0].first, "on " + dbf);
        EXPECT_GE(observer.heard[0].second - start, xbase::LockWait::kMoment);
        EXPECT_LT(observer.heard[0].second - start, c.releaseAfter);
        EXPECT_EQ(observer.heard[1].first, "ended " + dbf);
        EXPECT_GE(observer.heard[1].second - start, c.releaseAfter);
        EXPECT_LE(observer.heard[1].second, end);
    }
    m_engine.setLockWaitObserver(nullptr);
    close(t);
}
