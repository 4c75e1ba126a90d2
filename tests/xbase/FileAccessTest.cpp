#include "XbaseFixture.h"

#include "xbase/FileAccess.h"
#include "xbase/Index.h"
#include "xbase/Journal.h"

#include <QDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace xbase;

// Several accounts of one group write the tables of one folder: what the
// engine makes beside a table (its memo and index files, a rebuilt index,
// the journal) takes the table's group and permission bits whatever the
// umask.

namespace {

class MadeFiles : public XbaseFixture {
protected:
    void SetUp() override { m_umask = ::umask(022); }
    void TearDown() override { ::umask(m_umask); }

    std::string access(const std::string& name) const { return bmtest::fileAccess(QString::fromStdString(path(name))); }
    std::string expected(unsigned mode) const { return bmtest::accessText(mode, m_group); }

    mode_t m_umask = 022;
    const unsigned m_group = bmtest::handableGroup();
};

TEST_F(MadeFiles, TakeTheGroupAndPermissionsOfTheirTableWhateverTheUmask)
{
    m_engine.settings().exclusive = true;
    Table* t = create("t.dbf", {"NAME:C:20", "NOTES:M"});
    ASSERT_NE(t, nullptr);
    close(t);
    ASSERT_EQ(::chown(path("t.dbf").c_str(), uid_t(-1), m_group), 0);
    ASSERT_EQ(::chmod(path("t.dbf").c_str(), 0664), 0);
    t = open("t.dbf");
    ASSERT_NE(t, nullptr);
    XB_ASSERT_OK(Index::create(*t, {{"NAME", "UPPER(name)", ""}}));
    close(t);
    EXPECT_EQ(access("t.cdx"), expected(0664));

    const std::string journal = "t.dbf.jnl";
    const struct {
        unsigned table;
        bool earlierJournal; // one an earlier version made with the umask's bits
    } cases[] = {{0660, false}, {0664, true}, {0666, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(path("t.dbf").c_str(), c.table), 0);
        ASSERT_FALSE(m_engine.env()->exists(path(journal)));
        if (c.earlierJournal) {
            const int fd = ::open(path(journal).c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        m_engine.settings().exclusive = false;
        t = open("t.dbf");
        ASSERT_NE(t, nullptr);
        appendTexts(t, {{"NAME", "one"}, {"NOTES", "a memo"}});
        EXPECT_EQ(access(journal), expected(c.table)) << c.table;
        close(t);

        m_engine.settings().exclusive = true;
        t = open("t.dbf");
        ASSERT_NE(t, nullptr);
        XB_ASSERT_OK(Index::of(*t)->reindex());
        close(t);
        EXPECT_EQ(access("t.cdx"), expected(c.table)) << c.table;
    }
}

// The folders made for a database: in a share (a folder with the
// set-group-ID bit) each level takes the share's group and bits whatever the
// umask; elsewhere (a home folder) each keeps what the umask gives; inside a
// database folder each takes the access of the folder it is made in, that
// folder set-group-ID or not.
TEST(MadeFolders, TakeTheAccessOfAShareOrOfTheirDatabaseAndElseTheUmasks)
{
    const unsigned group = bmtest::handableGroup();
    const unsigned own = unsigned(::getegid());
    const struct {
        unsigned parent;
        mode_t umask;
        bool inDatabase;
        std::string made; // the access of each folder made
    } cases[] = {
        {02770, 022, false, bmtest::accessText(02770, group)}, {02770, 077, false, bmtest::accessText(02770, group)},
        {02775, 077, false, bmtest::accessText(02775, group)}, {0775, 022, false, bmtest::accessText(0755, own)},
        {0775, 077, false, bmtest::accessText(0700, own)},     {0775, 077, true, bmtest::accessText(0775, group)},
        {02770, 077, true, bmtest::accessText(02770, group)},
    };
    for (const auto& c : cases) {
        char traceText[64];
        std::snprintf(traceText, sizeof traceText, "parent %04o, umask %03o%s", c.parent, unsigned(c.umask),
                      c.inDatabase ? ", inside the database" : "");
        SCOPED_TRACE(traceText);
        bmtest::TempFolder temp;
        const std::string parent = temp.fileStd(QStringLiteral("parent"));
        ASSERT_EQ(::mkdir(parent.c_str(), 0700), 0);
        ASSERT_EQ(::chown(parent.c_str(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(parent.c_str(), c.parent), 0);
        const mode_t before = ::umask(c.umask);
        const Status made = makeFolders(parent + "/a/b/c/", c.inDatabase ? parent : std::string());
        ::umask(before);
        XB_ASSERT_OK(made);
        for (const char* folder : {"/a", "/a/b", "/a/b/c"})
            EXPECT_EQ(bmtest::fileAccess(QString::fromStdString(parent + folder)), c.made) << folder;
        // Folders already there are left as they are.
        ASSERT_EQ(::chmod((parent + "/a/b").c_str(), 0700), 0);
        XB_EXPECT_OK(makeFolders(parent + "/a/b/c", c.inDatabase ? parent : std::string()));
        EXPECT_EQ(bmtest::fileAccess(QString::fromStdString(parent + "/a/b")).substr(0, 4), "0700");
    }
}

// A folder that cannot be made is an error that leaves nothing behind: one
// below a file, one in a database folder that is missing, one outside the
// database folder it is said to be in.
TEST(MadeFolders, RefuseAPathBelowAFileOrOutsideItsDatabase)
{
    bmtest::TempFolder temp;
    const std::string file = temp.fileStd(QStringLiteral("notes.txt"));
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string db = temp.fileStd(QStringLiteral("db"));
    EXPECT_FALSE(makeFolders(file + "/a").isOk());
    EXPECT_FALSE(makeFolders(db + "/bccattach/_i_1", db).isOk());
    EXPECT_FALSE(makeFolders(temp.fileStd(QStringLiteral("other/x")), db).isOk());
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("notes.txt")});
}

} // namespace
