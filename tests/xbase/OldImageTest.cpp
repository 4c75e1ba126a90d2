#include "XbaseFixture.h"

#include "xbase/FileMap.h"
#include "xbase/Index.h"
#include "xbase/IndexCheck.h"

using xbase::FileMap;
using xbase::Table;

namespace {

// A record write tells the index which key leaves: the key of the record as
// the file holds it at that moment, whoever wrote it last and however this
// handle read it before. Two shared handles of one table with a tag on NAME
// change the same record in turn; afterwards the tag must hold exactly the
// keys of the records. Run with the maps serving the records and with no
// maps at all (every read a read of the file).
class OldImage : public XbaseFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        m_budget = FileMap::budget();
        m_engine.settings().exclusive = true;
        Table* t = create("t.dbf", {"NAME:C:10", "NOTE:C:10"}, true);
        appendTexts(t, {{"NAME", "alpha"}});
        appendTexts(t, {{"NAME", "beta"}});
        XB_ASSERT_OK(xbase::Index::create(*t, {{"NAME", "name", ""}}));
        close(t);
        m_engine.settings().exclusive = false;
        if (!GetParam())
            FileMap::setBudget(0);
        m_engine.settings().lockAttempts = 1;
    }
    void TearDown() override { FileMap::setBudget(m_budget); }

    void expectIndexInStep()
    {
        Table* check = open("t.dbf");
        std::vector<std::string> problems;
        XB_ASSERT_OK(xbase::checkIndex(*check, &problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
        close(check);
    }

    static void rename(Table* t, uint32_t recno, const std::string& name)
    {
        XB_ASSERT_OK(t->go(recno));
        XB_ASSERT_OK(t->lock(recno));
        XB_ASSERT_OK(t->field("NAME")->assignText(name));
        XB_ASSERT_OK(t->unlock());
    }

    size_t m_budget = 0;
};

std::string mapsName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Maps" : "NoMaps"; }

} // namespace

TEST_P(OldImage, AKeyAnotherHandleChangedLeavesTheTagWhenThisHandleChangesItAgain)
{
    Table* a = open("t.dbf");
    Table* b = open("t.dbf");
    XB_ASSERT_OK(a->go(1)); // a has read "alpha"
    rename(b, 1, "gamma");
    // Locked, then changed: the key that leaves is b's, not the one a read first.
    XB_ASSERT_OK(a->lock(1));
    EXPECT_EQ(a->field("NAME")->raw(), "gamma     ");
    XB_ASSERT_OK(a->field("NAME")->assignText("delta"));
    XB_ASSERT_OK(a->unlock());
    expectIndexInStep();

    // Without lock enforcement a change made to what was read unlocked
    // still replaces the key the file holds.
    m_engine.settings().lockEnforce = false;
    XB_ASSERT_OK(a->go(2)); // "beta"
    rename(b, 2, "epsilon");
    XB_ASSERT_OK(a->field("NOTE")->assignText("noted"));
    XB_ASSERT_OK(a->flush());
    EXPECT_EQ(a->field("NAME")->raw(), "beta      "); // a's whole image went to the file
    expectIndexInStep();
    rename(b, 2, "zeta");
    expectIndexInStep();
}

TEST_P(OldImage, SeveralWritesUnderOneLockEachReplaceTheKeyTheLastOneLeft)
{
    Table* a = open("t.dbf");
    Table* b = open("t.dbf");
    XB_ASSERT_OK(a->go(1));
    XB_ASSERT_OK(a->lock(1));
    for (const char* name : {"one", "two", "three"}) {
        XB_ASSERT_OK(a->field("NAME")->assignText(name));
        XB_ASSERT_OK(a->flush());
    }
    XB_ASSERT_OK(a->discardChanges()); // reads "three" again; nothing to write
    XB_ASSERT_OK(a->field("NAME")->assignText("four"));
    XB_ASSERT_OK(a->unlock());
    expectIndexInStep();
    rename(b, 1, "five");
    expectIndexInStep();
    XB_ASSERT_OK(b->go(1));
    EXPECT_EQ(b->field("NAME")->raw(), "five      ");
}

TEST_P(OldImage, ARecordAppendedByAnotherHandleIsChangedWithItsOwnKey)
{
    Table* a = open("t.dbf");
    Table* b = open("t.dbf");
    XB_ASSERT_OK(a->go(2));
    XB_ASSERT_OK(b->appendStart());
    XB_ASSERT_OK(b->blank());
    XB_ASSERT_OK(b->field("NAME")->assignText("eta"));
    XB_ASSERT_OK(b->append());
    rename(a, 3, "theta");
    expectIndexInStep();
    XB_ASSERT_OK(b->go(3));
    EXPECT_EQ(b->field("NAME")->raw(), "theta     ");
}

INSTANTIATE_TEST_SUITE_P(Reads, OldImage, ::testing::Bool(), mapsName);
