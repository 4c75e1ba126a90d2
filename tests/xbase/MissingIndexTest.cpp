#include "XbaseFixture.h"

#include "xbase/Index.h"
#include "xbase/IndexC4.h"
#include "xbase/IndexCheck.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>

using namespace xbase;

namespace {

// A share that drops for a moment: while armed, every look at or open of
// the files whose names end in `suffix` fails as a network file system
// fails it (EIO), and a plain "is it there?" says no, as access() does then.
class DroppingEnv : public EnvWrapper {
public:
    DroppingEnv() : EnvWrapper(Env::standard()) {}

    std::string suffix = ".cdx";
    bool dropLooks = false;
    bool dropOpens = false;

    bool exists(const std::string& path) override { return !(dropLooks && hit(path)) && EnvWrapper::exists(path); }
    Status lookFor(const std::string& path) override
    {
        if (dropLooks && hit(path))
            return Status::ioError("cannot look for " + path + ": " + std::strerror(EIO));
        return EnvWrapper::lookFor(path);
    }
    Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override
    {
        if (dropOpens && hit(path))
            return Status::fromErrno("cannot open", path, EIO);
        return EnvWrapper::open(path, mode, out);
    }

private:
    bool hit(const std::string& path) const
    {
        return path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
};

// Three rows, the third deleted, under the tags NAME and ID, with a memo.
class MissingIndexFile : public XbaseFixture {
protected:
    void SetUp() override
    {
        m_engine.settings().exclusive = true;
        Table* t = create("t.dbf", {"NAME:C:10", "ID:N:6", "NOTES:M"});
        appendTexts(t, {{"NAME", "alpha"}, {"ID", "1"}});
        appendTexts(t, {{"NAME", "beta"}, {"ID", "2"}});
        appendTexts(t, {{"NAME", "gamma"}, {"ID", "3"}});
        XB_ASSERT_OK(t->go(3));
        XB_ASSERT_OK(t->deleteRecord());
        XB_ASSERT_OK(Index::create(*t, {{"NAME", "UPPER(name)", ""}, {"ID", "id", ""}}));
        close(t);
        m_engine.settings().exclusive = false;
    }

    // Seeks `id` in the ID tag: the record found, 0 when none.
    static long seekId(Table* t, double id)
    {
        if (d4tagSelect(t, d4tag(t, "ID")) != C4_SUCCESS)
            return -1;
        return d4seekDouble(t, id) == C4_SUCCESS ? d4recNo(t) : 0;
    }

    static void expectNamesIndex(const Status& s, const std::string& index, const char* what)
    {
        EXPECT_TRUE(s.isNotFound()) << what << ": " << s.toString();
        EXPECT_NE(s.message().find(index), std::string::npos) << what << ": " << s.message();
        EXPECT_NE(s.message().find("missing"), std::string::npos) << what << ": " << s.message();
    }

    std::string m_index = path("t.cdx");
};

// An index file that the file system cannot tell about fails the open,
// naming it, instead of opening the table as if it had no index (where every
// seek finds nothing and every append stores a row without its keys). So do
// a memo file and a journal (which may hold a call to undo). Once the file
// can be reached again, the next open finds and writes as before.
TEST_F(MissingIndexFile, AnIndexThatCannotBeReachedFailsTheOpenAndTheNextOpenWorks)
{
    DroppingEnv env;
    Engine engine(&env);
    const std::string aside = m_index + ".aside";
    struct Case {
        const char* name;
        std::string file;
        std::function<void()> drop, back;
    };
    const auto looks = [&](const std::string& suffix) {
        return [&env, suffix] {
            env.suffix = suffix;
            env.dropLooks = true;
        };
    };
    const auto back = [&] { env.dropLooks = env.dropOpens = false; };
    // clang-format off
    const Case cases[] = {
        {"the look fails", m_index, looks(".cdx"), back},
        {"the open fails", m_index, [&] { env.suffix = ".cdx"; env.dropOpens = true; }, back},
        {"the memo file's look fails", path("t.fpt"), looks(".fpt"), back},
        {"the journal's look fails", path("t.dbf.jnl"), looks(".jnl"), back},
        // A real file system that cannot resolve the name: a link to itself.
        {"the name loops", m_index,
         [&] {
             ASSERT_EQ(::rename(m_index.c_str(), aside.c_str()), 0);
             ASSERT_EQ(::symlink("t.cdx", m_index.c_str()), 0);
         },
         [&] { ASSERT_EQ(::rename(aside.c_str(), m_index.c_str()), 0); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> table = readFile("t.dbf");
        c.drop();
        Table* t = nullptr;
        const Status s = engine.openTable(path("t.dbf"), &t);
        EXPECT_TRUE(s.isIOError()) << s.toString();
        EXPECT_NE(s.message().find(c.file), std::string::npos) << s.message();
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(engine.openCount(), 0u);
        c.back();
        EXPECT_EQ(readFile("t.dbf"), table);

        XB_ASSERT_OK(engine.openTable(path("t.dbf"), &t));
        EXPECT_EQ(seekId(t, 2), 2);
        XB_ASSERT_OK(t->appendStart());
        XB_ASSERT_OK(t->field("NAME")->assignText("delta"));
        XB_ASSERT_OK(t->field("ID")->assignLong(40));
        XB_ASSERT_OK(t->append());
        EXPECT_GT(seekId(t, 40), 3);
        std::vector<std::string> problems;
        XB_ASSERT_OK(checkIndex(*t, &problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
        XB_ASSERT_OK(engine.closeTable(t));
    }
}

// A table whose header says it has an index while the file is gone reads in
// record order, but every write is refused naming the index file, and the
// data file keeps every byte; tag look-ups name the missing file too.
TEST_F(MissingIndexFile, ReadsButRefusesEveryWriteNamingTheIndexFile)
{
    ASSERT_EQ(::unlink(m_index.c_str()), 0);
    const std::vector<uint8_t> before = readFile("t.dbf");
    Table* t = open("t.dbf");
    ASSERT_NE(t, nullptr);
    XB_ASSERT_OK(t->go(2));
    EXPECT_EQ(t->field("NAME")->text(), "beta      ");

    EXPECT_EQ(d4tag(t, "NAME"), nullptr);
    expectNamesIndex(m_engine.lastError(), m_index, "tag look-up");
    m_engine.setErrorCode(0);
    EXPECT_LT(d4seek(t, "BETA"), 0);
    expectNamesIndex(m_engine.lastError(), m_index, "seek");

    const std::pair<const char*, std::function<Status()>> writes[] = {
        {"append",
         [&] {
             XB_RETURN_IF_ERROR(t->appendStart());
             XB_RETURN_IF_ERROR(t->field("NAME")->assignText("delta"));
             return t->append();
         }},
        {"change",
         [&] {
             XB_RETURN_IF_ERROR(t->go(1));
             XB_RETURN_IF_ERROR(t->lock(1));
             XB_RETURN_IF_ERROR(t->field("NAME")->assignText("renamed"));
             return t->unlock();
         }},
        {"delete",
         [&] {
             XB_RETURN_IF_ERROR(t->go(2));
             XB_RETURN_IF_ERROR(t->lock(2));
             XB_RETURN_IF_ERROR(t->deleteRecord());
             return t->flush();
         }},
        {"recall",
         [&] {
             XB_RETURN_IF_ERROR(t->go(3));
             XB_RETURN_IF_ERROR(t->lock(3));
             XB_RETURN_IF_ERROR(t->recall());
             return t->flush();
         }},
    };
    for (const auto& [name, write] : writes) {
        expectNamesIndex(write(), m_index, name);
        XB_EXPECT_OK(t->discardChanges());
        XB_EXPECT_OK(t->unlock());
    }
    close(t);
    EXPECT_EQ(readFile("t.dbf"), before);
    EXPECT_NE(::access(m_index.c_str(), F_OK), 0);
}

// The rebuild from the stored definitions has none to go by; a new index
// from given definitions makes the table whole and writable again.
TEST_F(MissingIndexFile, AnIndexCreatedAnewMakesTheTableWritableAgain)
{
    ASSERT_EQ(::unlink(m_index.c_str()), 0);
    m_engine.settings().exclusive = true;
    Table* t = open("t.dbf");
    ASSERT_NE(t, nullptr);
    EXPECT_LT(d4reindex(t), 0);
    expectNamesIndex(m_engine.lastError(), m_index, "reindex");

    XB_ASSERT_OK(Index::create(*t, {{"NAME", "UPPER(name)", ""}, {"ID", "id", ""}}));
    appendTexts(t, {{"NAME", "delta"}, {"ID", "4"}});
    EXPECT_EQ(seekId(t, 4), 4);
    EXPECT_EQ(seekId(t, 1), 1);
    std::vector<std::string> problems;
    XB_ASSERT_OK(checkIndex(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    close(t);
}

} // namespace
