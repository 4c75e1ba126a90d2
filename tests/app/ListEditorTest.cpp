/*
 * Exercises frmEditCategories, the editor for entries of one category type, both as opened by
 * frmMain's list commands and as a directly built instance. Scripts queued with m_dialogs.then()
 * act on the dialog when it is shown, and answers queued on m_prompts reply to the message boxes
 * it raises, so each test queues them before calling the command that opens the list. The fixture
 * helpers read and write the category table directly, so every check can compare what the editor
 * shows with what the table holds. The Untitled counter is reset for each test, so new entries
 * start at "Untitled 1".
 */
#include "AdminFixture.h"

#include "app/frmEditCategories.h"
#include "common/Clock.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "data/CategoryTypes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Unchecked cast: scripts that use it only fit commands that open frmEditCategories.
frmEditCategories& editor(QDialog& d) { return static_cast<frmEditCategories&>(d); }

// Column 0 text of each top-level row, in the order the tree shows them.
QStringList shownEntries(const frmEditCategories& e)
{
    QStringList texts;
    for (int i = 0; i < e.lv->topLevelItemCount(); ++i)
        texts.append(e.lv->topLevelItem(i)->text(0));
    return texts;
}

// Exact match on column 0. Returns null when no row has that text and the first match when several
// do.
QTreeWidgetItem* entry(const frmEditCategories& e, const QString& text)
{
    const auto found = e.lv->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Leaves exactly one row selected. A missing row fails the test and returns before clearSelection,
// so the selection stays as it was.
void select(frmEditCategories& e, const QString& text)
{
    QTreeWidgetItem* item = entry(e, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    e.lv->clearSelection();
    item->setSelected(true);
}

class ListEditorTest : public AdminFixture {
protected:
    ListEditorTest() { frmEditCategories::resetUntitledCounter(); }

    // The stored texts of a category type, in text order.
    static QStringList stored(qint32 type)
    {
        QStringList texts;
        // Reads back the rows of one type; value() unwraps the result of listRows.
        const auto rows = DB().listRows(DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"), type);
        for (const DbListRow& row : rows.value())
            texts.append(row.text);
        return texts;
    }

    static qint32 addEntry(const QString& text, qint32 type)
    {
        // Opens a separate handle on the category table for this one insert and closes it again.
        // The returned id is the key that other records store, e.g. custcat or psid.
        DATA4* cats = DB().OpenTable(DB().CategoryTable());
        const qint32 id = DB().AddCategory(text, type, cats);
        d4close(cats);
        return id;
    }

    // The quick entry list 200, emptied of what a new database brings, with
    // the given entries.
    static void quickList(const QStringList& texts)
    {
        // Deletes every row of the CustomerCustom1 type first, so afterwards the type holds only
        // the given texts.
        const auto rows = DB().listRows(DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"),
                                        CatType::CustomerCustom1);
        for (const DbListRow& row : rows.value())
            DB().DeleteRecord(row.id, DB().CategoryTable());
        for (const QString& text : texts)
            addEntry(text, CatType::CustomerCustom1);
    }
};

TEST_F(ListEditorTest, NewAppendsTheNextUntitledEntryOfTheRunAndOffersItForRenaming)
{
    // The two scripts run in order for the two dialogs opened below: the customer categories, then
    // the IssueCustom2 quick entry list. Because the Untitled counter carries over between them,
    // the second New gives "Untitled 2".
    m_dialogs.then([](QDialog& d) {
        frmEditCategories& e = editor(d);
        EXPECT_EQ(objectTag(&e), QStringLiteral("LISTMGMT_CUSTOMERCATEGORIES"));
        EXPECT_TRUE(e.windowTitle().startsWith(QLatin1String("Edit Customer Categories - ")));
        EXPECT_TRUE(e.windowTitle().endsWith(QLatin1String("10:30:00 AM"))) << e.windowTitle().toStdString();
        EXPECT_EQ(e.lv->headerItem()->text(0), QStringLiteral("Customer Categories"));
        e.cmdNew->click();
        // New stores the entry at once: the checks after the dialogs close find it in the table
        // without any rename.
        EXPECT_EQ(shownEntries(e).last(), QStringLiteral("Untitled 1"));
        EXPECT_TRUE(e.lv->topLevelItem(e.lv->topLevelItemCount() - 1)->isSelected());
        EXPECT_TRUE(e.cmdDelete->isEnabled());
    });
    m_dialogs.then([](QDialog& d) {
        frmEditCategories& e = editor(d);
        EXPECT_EQ(objectTag(&e), QStringLiteral("LISTMGMT_CUSTOMFIELDS"));
        EXPECT_TRUE(e.windowTitle().startsWith(QLatin1String("Edit Quick Entry List - ")));
        EXPECT_EQ(e.lv->headerItem()->text(0), QStringLiteral("Quick Entry List"));
        e.cmdNew->click();
    });
    m_main.EditCustomerCategory();
    m_main.EditCustomFieldCategory(CatType::IssueCustom2);
    EXPECT_TRUE(stored(CatType::CustomerCategory).contains(QStringLiteral("Untitled 1")));
    EXPECT_EQ(stored(CatType::IssueCustom2), QStringList{QStringLiteral("Untitled 2")});
    // Counts dialogs shown without a queued script. Zero means each opening used its own script.
    EXPECT_EQ(m_dialogs.unscripted, 0);
}

TEST_F(ListEditorTest, ShownNewEntryOpensItsTextForEditing)
{
    frmEditCategories e(&m_main);
    e.Init(QStringLiteral("Edit Quick Entry List"), QStringLiteral("Quick Entry List"), QStringLiteral("bcccat.dbf"),
           DB().CategoryTable(), QStringLiteral("rowid"), QStringLiteral("desc"), CatType::PSCustom1, QString(),
           QString(), QString(), QString(), 1060);
    e.show();
    e.cmdNew->click();
    // The in-place label editor is a QLineEdit child of the tree. New opens it on the new row,
    // filled with the default name.
    auto* box = e.lv->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Untitled 1"));
    // Typing the name and Enter writes it, trimmed.
    box->setText(QStringLiteral("  Gold plan "));
    QTest::keyClick(box, Qt::Key_Return);
    // Lets the commit that Return starts finish before the list and the table are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownEntries(e), QStringList{QStringLiteral("Gold plan")});
    EXPECT_EQ(stored(CatType::PSCustom1), QStringList{QStringLiteral("Gold plan")});

    // Blanks typed before a long name do not use up its 40 characters: the
    // name is trimmed first, then cut. A character the tables cannot hold
    // is still refused as it is typed.
    const QString letters = QString(30, QLatin1Char('a')) + QString(30, QLatin1Char('b'));
    // The previous editor is only scheduled for deletion. Flushing deferred deletes removes it, so
    // findChild below finds the new editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first editor
    e.lv->editItem(e.lv->topLevelItem(0), 0);
    box = e.lv->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("   ") + letters.left(20));
    // Sends ā as a single key event between the first 20 letters and the last 40. It is refused,
    // so the box holds the three blanks and all 60 letters.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("\u0101"), Qt::NoModifier);
    QTest::keyClicks(box, letters.mid(20));
    EXPECT_EQ(box->text(), QStringLiteral("   ") + letters);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Trace: three blanks + 30 a + 30 b is trimmed to 60 letters, then cut to 40, giving 30 a + 10
    // b. Cutting before trimming would have kept the 3 blanks and only 37 letters.
    const QString kept = QString(30, QLatin1Char('a')) + QString(10, QLatin1Char('b'));
    EXPECT_EQ(shownEntries(e), QStringList{kept});
    EXPECT_EQ(stored(CatType::PSCustom1), QStringList{kept});
    // The refused character raises the only prompt of the test, and its text names that character.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.shown().at(0).text.contains(QStringLiteral("\u0101")));
}

TEST_F(ListEditorTest, RenameIsTrimmedAndCutAndABlankOneChangesNothing)
{
    quickList({QStringLiteral("Alpha")});
    // Two leading blanks and one trailing: 63 characters that trim to 60 and are then cut to 40.
    const QString sixty = QStringLiteral("  ") + QString(30, QLatin1Char('a')) + QString(30, QLatin1Char('b'))
        + QStringLiteral(" ");
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("Alpha")},
        {QString(), QStringLiteral("Alpha")},
        {QStringLiteral(" Beta "), QStringLiteral("Beta")},
        {sixty, QString(30, QLatin1Char('a')) + QString(10, QLatin1Char('b'))},
    };
    m_dialogs.then([&](QDialog& d) {
        frmEditCategories& e = editor(d);
        for (const auto& c : cases) {
            // Each case renames the same first row, so every case starts from the text the
            // previous case kept.
            QTreeWidgetItem* item = e.lv->topLevelItem(0);
            select(e, item->text(0));
            QString edited = c.typed;
            // Calls the handler as the tree would after an in-place edit. edited is passed so the
            // handler can change it, and the result is written to the row only when the handler
            // returns true. Both the row and the table must then hold the kept text.
            if (e.lv_AfterLabelEdit(item, edited))
                item->setText(0, edited);
            EXPECT_EQ(item->text(0), c.kept) << c.typed.toStdString();
            EXPECT_EQ(stored(CatType::CustomerCustom1), QStringList{c.kept}) << c.typed.toStdString();
        }
    });
    m_main.EditCustomFieldCategory(CatType::CustomerCustom1);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(ListEditorTest, RenamingAnEntryAnotherUserDeletedSaysSo)
{
    quickList({QStringLiteral("Alpha")});
    m_dialogs.then([](QDialog& d) {
        frmEditCategories& e = editor(d);
        QTreeWidgetItem* item = e.lv->topLevelItem(0);
        // The item key carries a one-character prefix before the row id, which mid(1) drops.
        // Deleting that row under the open list makes the rename find nothing to update.
        ASSERT_TRUE(DB().DeleteRecord(SysUI().lvItemKey(item).mid(1).toInt(), DB().CategoryTable()));
        QString edited = QStringLiteral("Beta");
        // The handler still returns true; the failure shows only as the Critical message checked
        // below.
        EXPECT_TRUE(e.lv_AfterLabelEdit(item, edited));
    });
    m_main.EditCustomFieldCategory(CatType::CustomerCustom1);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Unable to update this item in table bcccat.dbf! It may have been "
                             "deleted by another user. Press Refresh to get the latest list."));
    EXPECT_EQ(m_prompts.last().style, MsgStyle::Critical);
    // A failed rename writes nothing and does not add the row back.
    EXPECT_TRUE(stored(CatType::CustomerCustom1).isEmpty());
}

TEST_F(ListEditorTest, AnEntryInUseCannotBeDeletedUntilNoRecordRefersToIt)
{
    // Wholesale only serves as the category the customer is moved to later.
    const qint32 retail = addEntry(QStringLiteral("Retail"), CatType::CustomerCategory);
    const qint32 other = addEntry(QStringLiteral("Wholesale"), CatType::CustomerCategory);
    const qint32 cust = addRow(DB().CustomerTable(), "_customer",
                               {{"lastname", QStringLiteral("Ames")}, {"custcat", retail}});
    ASSERT_GT(cust, 0);
    m_dialogs.then([&](QDialog& d) {
        frmEditCategories& e = editor(d);
        select(e, QStringLiteral("Retail"));
        // The first Delete is refused with a message and no question, because the customer still
        // refers to Retail.
        e.cmdDelete->click();
        EXPECT_NE(entry(e, QStringLiteral("Retail")), nullptr);
        // The customer moves to another category: now it goes, after the question.
        RecColl coll(DB().CustomerTable(), cust, QStringLiteral("_customer"));
        // Reads, changes and saves the customer record, so the reference to Retail is gone before
        // the second Delete.
        ASSERT_TRUE(DB().ReadRecord(coll, false));
        coll.set(QStringLiteral("custcat"), other);
        ASSERT_TRUE(DB().SaveRecord(coll, false));
        // Queues one Yes for the question that the second Delete raises.
        m_prompts.button(MsgAnswer::Yes);
        e.cmdDelete->click();
        EXPECT_EQ(entry(e, QStringLiteral("Retail")), nullptr);
        // With Retail gone no row is selected, so Delete is disabled again.
        EXPECT_FALSE(e.cmdDelete->isEnabled());
    });
    m_main.EditCustomerCategory();
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(0).text, QStringLiteral("'Retail' is under use and cannot be deleted!"));
    EXPECT_EQ(m_prompts.shown().at(0).style, MsgStyle::Exclamation);
    EXPECT_EQ(m_prompts.shown().at(0).title, QStringLiteral("Brindlemark"));
    EXPECT_EQ(m_prompts.shown().at(1).text, QStringLiteral("Are you sure you want to delete 'Retail'?"));
    EXPECT_EQ(m_prompts.shown().at(1).title, QStringLiteral("Delete Confirmation"));
    // The question offers Yes, No and Cancel, with the second button, No, as the default.
    EXPECT_EQ(m_prompts.shown().at(1).style, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2);
    EXPECT_FALSE(stored(CatType::CustomerCategory).contains(QStringLiteral("Retail")));
}

TEST_F(ListEditorTest, AProductUsedByAnIssueIsInUseAndOneUsedByTemplatesOnlyIsNot)
{
    // Hosting is referred to by an issue, Support only by an issue template. Only the issue makes
    // an entry count as in use.
    const qint32 byIssue = addEntry(QStringLiteral("Hosting"), CatType::ProductService);
    const qint32 byTemplate = addEntry(QStringLiteral("Support"), CatType::ProductService);
    ASSERT_GT(addRow(DB().IssuesTable(), "_issue", {{"custid", 1000}, {"psid", byIssue}}), 0);
    ASSERT_GT(addRow(DB().IssuesTemplatesTable(), "_issuetemplate", {{"psid", byTemplate}}), 0);
    m_dialogs.then([](QDialog& d) {
        frmEditCategories& e = editor(d);
        EXPECT_EQ(objectTag(&e), QStringLiteral("LISTMGMT_PRODUCTSERVICECATEGORIES"));
        for (const char* text : {"Hosting", "Support"}) {
            select(e, QString::fromLatin1(text));
            e.cmdDelete->click();
        }
    });
    // Answers are used in order: OK for the in-use message about Hosting, then Yes for the
    // question about Support.
    m_prompts.button(MsgAnswer::Ok).button(MsgAnswer::Yes);
    m_main.EditProductServiceCategory();
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageBox),
              (QStringList{QStringLiteral("'Hosting' is under use and cannot be deleted!"),
                           QStringLiteral("Are you sure you want to delete 'Support'?")}));
    EXPECT_TRUE(stored(CatType::ProductService).contains(QStringLiteral("Hosting")));
    EXPECT_FALSE(stored(CatType::ProductService).contains(QStringLiteral("Support")));
}

TEST_F(ListEditorTest, DeleteAllLeavesTheEntriesInUseWithoutAWord)
{
    QList<qint32> ids;
    for (const char* text : {"One", "Two", "Three", "Four", "Five"})
        ids.append(addEntry(QString::fromLatin1(text), CatType::ContractType));
    // Two and Four are referred to through conttype. Delete All must remove the other three
    // entries and keep these two.
    ASSERT_GT(addRow(DB().Customers2PSTable(), "_ps", {{"custid", 1000}, {"conttype", ids.at(1)}}), 0);
    ASSERT_GT(addRow(DB().Customers2PSTable(), "_ps", {{"custid", 1000}, {"conttype", ids.at(3)}}), 0);
    m_dialogs.then([](QDialog& d) {
        frmEditCategories& e = editor(d);
        e.cmdDeleteAll->click();
        // Four comes before Two: the remaining rows appear in text order, as stored() also returns
        // them.
        EXPECT_EQ(shownEntries(e), (QStringList{QStringLiteral("Four"), QStringLiteral("Two")}));
    });
    m_prompts.button(MsgAnswer::Yes);
    m_main.EditContractTypesCategory();
    // Only the Delete All question is shown; entries in use are skipped without a message.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().text, QStringLiteral("Are you sure you want to delete ALL items in this list?"));
    EXPECT_EQ(m_prompts.last().title, QStringLiteral("Delete ALL Confirmation"));
    EXPECT_EQ(m_prompts.last().style, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton2);
    EXPECT_EQ(stored(CatType::ContractType), (QStringList{QStringLiteral("Four"), QStringLiteral("Two")}));
}

TEST_F(ListEditorTest, NoOrCancelToEitherQuestionDeletesNothing)
{
    quickList({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Each answer is tried on a fresh opening of the list. Inside the script, the pair of queued
    // answers replies first to the Delete question and then to the Delete All question.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        m_dialogs.then([&](QDialog& d) {
            frmEditCategories& e = editor(d);
            select(e, QStringLiteral("Alpha"));
            m_prompts.button(answer).button(answer);
            e.cmdDelete->click();
            e.cmdDeleteAll->click();
            EXPECT_EQ(shownEntries(e).size(), 2);
        });
        m_main.EditCustomFieldCategory(CatType::CustomerCustom1);
    }
    EXPECT_EQ(stored(CatType::CustomerCustom1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // Two questions for each of the two answers makes four, and none of them deleted anything.
    EXPECT_EQ(m_prompts.shown().size(), 4);
}

// Refresh pressed behind the delete confirmation fills the list anew: the
// Yes deletes the entry, whose row then goes from the new list, never
// through the row that the refill took away.
TEST_F(ListEditorTest, ARefillBehindTheDeleteConfirmationLeavesTheListWhole)
{
    quickList({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    m_dialogs.then([this](QDialog& d) {
        frmEditCategories& e = editor(d);
        select(e, QStringLiteral("Alpha"));
        // meanwhile clicks Refresh while the question is up and before Yes is given, so the list
        // is refilled between the question and the delete.
        m_prompts.meanwhile([&e] { e.cmdRefresh->click(); }).button(MsgAnswer::Yes);
        e.cmdDelete->click();
        EXPECT_EQ(shownEntries(e), QStringList{QStringLiteral("Beta")});
    });
    m_main.EditCustomFieldCategory(CatType::CustomerCustom1);
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageBox),
              QStringList{QStringLiteral("Are you sure you want to delete 'Alpha'?")});
    EXPECT_EQ(stored(CatType::CustomerCustom1), QStringList{QStringLiteral("Beta")});
}

TEST_F(ListEditorTest, DeleteSelectedNeedsASelectionAndRefreshRestampsAndKeepsIt)
{
    quickList({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    m_dialogs.then([](QDialog& d) {
        frmEditCategories& e = editor(d);
        // With nothing selected, Delete is disabled. Clicking it anyway must raise no prompt,
        // which the final check confirms.
        EXPECT_FALSE(e.cmdDelete->isEnabled());
        e.cmdDelete->click();
        select(e, QStringLiteral("Beta"));
        EXPECT_TRUE(e.cmdDelete->isEnabled());
        // With a fixed clock, the refreshed caption must end in 10:45:05 AM. Gamma is added behind
        // the open list and must appear after Refresh, while the selection on Beta survives the
        // refill.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 45, 5)));
        addEntry(QStringLiteral("Gamma"), CatType::CustomerCustom1);
        e.cmdRefresh->click();
        EXPECT_TRUE(e.windowTitle().endsWith(QLatin1String("10:45:05 AM"))) << e.windowTitle().toStdString();
        EXPECT_EQ(shownEntries(e),
                  (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        EXPECT_TRUE(entry(e, QStringLiteral("Beta"))->isSelected());
        EXPECT_TRUE(e.cmdDelete->isEnabled());
    });
    m_main.EditCustomFieldCategory(CatType::CustomerCustom1);
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(ListEditorTest, PrintGoesToThePrinterChoiceUnderTheCaption)
{
    quickList({QStringLiteral("Alpha")});
    // Print leads to the printer choice, which m_prompts.cancel() answers.
    m_dialogs.then([](QDialog& d) { editor(d).cmdPrint->click(); });
    m_prompts.cancel();
    m_main.EditCustomFieldCategory(CatType::CustomerCustom1);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.last().kind, ShownPrompt::Kind::PrinterSelection);
}

TEST_F(ListEditorTest, WithoutListManagementPermissionOnlyTheRefusal)
{
    // reopenAsClerk switches to a user without list-management permission. The prompts raised
    // while reopening are cleared, so only the refusals are counted.
    reopenAsClerk();
    m_prompts.clear();
    m_main.EditIssueCategory();
    m_main.EditCustomFieldCategory(CatType::PSCustom2);
    // No editor opens, so captions stays empty, and each command shows only its refusal: two in
    // all.
    EXPECT_TRUE(m_dialogs.captions.isEmpty());
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("Sorry, you are not permitted")));
}

TEST_F(ListEditorTest, EveryListOpensUnderItsKeyWordAndCaption)
{
    // Each frmMain command is called through a member pointer. The script records the dialog's
    // object tag, and the caption must be the list title followed by " - ".
    const struct {
        frmMain::Command command;
        const char* key;
        const char* caption;
    } lists[] = {
        {&frmMain::EditContractDurationsCategory, "LISTMGMT_CONTRACTDURATIONCATEGORIES", "Edit Contract Durations"},
        {&frmMain::EditStateCategory, "LISTMGMT_STATECATEGORIES", "Edit States/Provinces"},
        {&frmMain::EditCountryCategory, "LISTMGMT_COUNTRYCATEGORIES", "Edit Countries"},
        {&frmMain::EditIssueStatusCategory, "LISTMGMT_ISSUESTATUSES", "Edit Issue Statuses"},
        {&frmMain::EditIssueActionsCategory, "LISTMGMT_ISSUEACTIONSTATUSES", "Edit Issue Actions"},
        {&frmMain::EditIssuePriorityCategory, "LISTMGMT_ISSUEPRIORITIES", "Edit Issue Priorities"},
        {&frmMain::EditIssueCategory, "LISTMGMT_ISSUECATETORIES", "Edit Issue Categories"},
    };
    for (const auto& l : lists) {
        QString tag;
        m_dialogs.then([&](QDialog& d) { tag = objectTag(&d); });
        (m_main.*l.command)();
        EXPECT_EQ(tag, QString::fromLatin1(l.key));
        EXPECT_TRUE(m_dialogs.captions.last().startsWith(QLatin1String(l.caption) + QLatin1String(" - "))) << l.caption;
    }
}

} // namespace
