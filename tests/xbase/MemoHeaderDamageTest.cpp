#include "XbaseFixture.h"

#include "xbase/MemoCheck.h"

using xbase::Status;
using xbase::Table;

namespace {

// Two records, NAME C 10 and NOTES M: record 1's memo "first memo" in block
// 8 of 64 bytes, record 2's in block 9; the memo file ends with block 9
// (its header's next free block is 10).
class MemoHeaderDamage : public XbaseFixture {
protected:
    void SetUp() override
    {
        Table* t = create("d.dbf", {"NAME:C:10", "NOTES:M"});
        appendTexts(t, {{"NAME", "one"}, {"NOTES", "first memo"}});
        appendTexts(t, {{"NAME", "two"}, {"NOTES", "second memo"}});
        close(t);
    }

    static std::vector<uint8_t> be32(uint32_t v)
    {
        return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }

    // Every way into the memo file that writes: a new record's memo, and
    // a memo that still fits its blocks rewritten in place. Each must fail
    // naming the memo file and leave both files as they were.
    void expectEveryWriteRefused(const char* says)
    {
        const auto dbf = readFile("d.dbf");
        const auto fpt = readFile("d.fpt");
        Table* t = open("d.dbf");
        XB_ASSERT_OK(t->appendStart());
        XB_ASSERT_OK(t->field("NOTES")->assignMemo("a new memo"));
        Status s = t->append();
        EXPECT_EQ(s.code(), Status::Code::Corruption) << s.toString();
        EXPECT_NE(s.message().find(path("d.fpt") + ": the memo header is damaged"), std::string::npos) << s.toString();
        EXPECT_NE(s.message().find(says), std::string::npos) << s.toString();
        close(t);
        t = open("d.dbf");
        XB_ASSERT_OK(t->go(1));
        XB_ASSERT_OK(t->lock(1));
        XB_ASSERT_OK(t->field("NOTES")->assignMemo("short"));
        s = t->flush();
        EXPECT_EQ(s.code(), Status::Code::Corruption) << s.toString();
        EXPECT_NE(s.message().find(path("d.fpt")), std::string::npos) << s.toString();
        (void)t->discardChanges();
        close(t);
        EXPECT_EQ(readFile("d.dbf"), dbf);
        EXPECT_EQ(readFile("d.fpt"), fpt);
    }
};

} // namespace

TEST_F(MemoHeaderDamage, AWriterRefusesAHeaderThatDisagreesWithTheFile)
{
    const struct {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"block size grown to 16384", 6, {0x40, 0x00}, "lies past the end of the file, 640 bytes"},
        {"block size shrunk to 32", 6, {0x00, 0x20}, "next free block 10 of 32 bytes lies inside the header"},
        {"block size 1", 6, {0x00, 0x01}, "lies inside the header"},
        {"next free block past the end", 0, be32(4000), "next free block 4000 of 64 bytes lies past the end"},
        {"next free block inside the header", 0, be32(3), "next free block 3 of 64 bytes lies inside the header"},
        {"next free block on the first memo, not the last", 0, be32(8), "where no memo ends it"},
    };
    const auto sound = readFile("d.fpt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("d.fpt", sound);
        patch("d.fpt", c.at, c.bytes);
        expectEveryWriteRefused(c.says);
        Table* t = open("d.dbf");
        std::vector<std::string> problems;
        XB_ASSERT_OK(xbase::checkMemos(*t, &problems));
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find(path("d.fpt") + ": the memo header is damaged"), std::string::npos) << problems[0];
        close(t);
    }
}

// A writer that died after it wrote a memo's blocks but before the header
// (another program, or a file copied mid-save) leaves the word on that
// memo: the file is sound, and the next memo goes after it.
TEST_F(MemoHeaderDamage, AWordLeftOnTheLastMemoIsNoDamage)
{
    patch("d.fpt", 0, be32(9));
    Table* t = open("d.dbf");
    appendTexts(t, {{"NAME", "three"}, {"NOTES", "third memo"}});
    std::vector<std::string> problems;
    XB_ASSERT_OK(xbase::checkMemos(*t, &problems));
    EXPECT_TRUE(problems.empty()) << problems[0];
    for (uint32_t r = 1; r <= 3; ++r) {
        XB_ASSERT_OK(t->go(r));
        const std::string* memo = nullptr;
        XB_ASSERT_OK(t->field("NOTES")->memo(&memo));
        EXPECT_EQ(*memo, std::vector<std::string>({"first memo", "second memo", "third memo"})[r - 1]);
    }
    close(t);
    EXPECT_EQ(readFile("d.fpt")[3], 11); // the header counts the third memo
}
