/*
 * Tests for the report definition window. The fixture opens a fresh database with the report
 * windows registered and opens definition windows through the main window. The column and
 * criterion pickers are scripted by replacing the window's showPicker hook with a lambda that
 * works the dialog before it returns. Saves go through SaveData or Apply and are checked by
 * reading back the stored "def" text. That text has seven lines: grouping flag, "~"-joined column
 * ids, criterion column, operator, criterion value, row-number flag and landscape flag. Other
 * cases write report records straight into the table, as another program would, or damage the memo
 * file.
 */
#include "AppFixture.h"
#include "BoxWidths.h"

#include "app/frmMain.h"
#include "common/Clock.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "forms/EditModeCtl.h"
#include "forms/WindowCreators.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/frmReportDef.h"
#include "reports/ui/frmReportList.h"
#include "xbase/c4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Each test gets its own main window and database, so windows and records never carry over between
// tests.
class ReportDefTest : public AppFixture {
protected:
    // Registers the report window creators so that ShowReportDef can build windows, then opens an
    // empty database.
    ReportDefTest()
    {
        registerReportWindows();
        openNewDatabase();
    }
    // Clears the registered creators so that the next fixture starts without them.
    ~ReportDefTest() override { WindowCreators::clear(); }

    // Returns the last report definition child of the main window, or null when there is none. An
    // id of -1 stands for a new definition.
    frmReportDef* openDef(qint32 id, const QString& type, bool editMode)
    {
        m_main.ShowReportDef(id, type, editMode);
        const auto windows = m_main.findChildren<frmReportDef*>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    // The window's column picker answers by choosing the entries at `rows`.
    static void pickColumns(frmReportDef* def, QList<int> rows, QStringList* offered = nullptr)
    {
        // The lambda holds copies of rows and of the offered pointer, so it stays usable after
        // pickColumns returns. It replaces any hook set earlier.
        def->showPicker = [rows, offered](QDialog& dialog) {
            auto* picker = qobject_cast<frmRptDisplayColumns*>(&dialog);
            ASSERT_TRUE(picker);
            if (offered)
                for (int i = 0; i < picker->lstRptCols->count(); ++i)
                    offered->append(picker->lstRptCols->item(i)->text());
            // Each row must be below the picker's count, because QListWidget::item gives null for
            // a row out of range.
            for (int row : rows)
                picker->lstRptCols->item(row)->setSelected(true);
            picker->OKButton_Click();
        };
        // The click opens the picker, and the window passes it to the hook instead of running it
        // modally.
        def->cmdDisplayCols_Click();
    }

    static qint32 addCategory(const QString& text, qint32 type)
    {
        // The category table is opened only for this one call and is closed before the id is
        // returned.
        DATA4* table = DB().OpenTable(DB().CategoryTable());
        const qint32 id = DB().AddCategory(text, type, table);
        d4close(table);
        return id;
    }

    // A stored report as another program may have written it; its identifier.
    static qint32 storeReport(const QString& title, const QString& type, const QString& def)
    {
        // With row id -1 the save makes a new record, and its id is then read back from "_rowid".
        RecColl coll(DB().ReportTable(), -1, QStringLiteral("_rptdef"));
        coll.add(QStringLiteral("title"), title);
        coll.add(QStringLiteral("type"), type);
        coll.add(QStringLiteral("def"), def);
        // "notes" is a field the window does not edit. It lets later checks see whether a save
        // kept other fields.
        coll.add(QStringLiteral("notes"), QStringLiteral("kept"));
        // EXPECT rather than ASSERT: gtest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(DB().SaveRecord(coll, false));
        return coll.value(QStringLiteral("_rowid")).toInt();
    }

    static QString storedDef(qint32 id)
    {
        RecColl coll(DB().ReportTable(), id, QStringLiteral("_rptdef"));
        EXPECT_TRUE(DB().ReadRecord(coll, true));
        return coll.text(QStringLiteral("def"));
    }

    // The definition and list windows are created as children of m_main, which is why findChildren
    // on it finds them.
    frmMain m_main;
};

TEST_F(ReportDefTest, NewCustomerDefinitionStartsWithTheNewReportSettings)
{
    frmReportDef* def = openDef(-1, QStringLiteral("C"), true);
    ASSERT_TRUE(def);
    // The tag is "REPORTDEF" followed by the row id, which is -1 while unsaved.
    EXPECT_EQ(objectTag(def), QStringLiteral("REPORTDEF-1"));
    EXPECT_TRUE(def->optLandscape->isChecked());
    EXPECT_FALSE(def->optPortrait->isChecked());
    EXPECT_TRUE(def->ckShowRowNum->isChecked());
    EXPECT_FALSE(def->ckGroupByFirstCol->isChecked());
    EXPECT_EQ(def->lblReportType->text(), QStringLiteral("Customers"));
    EXPECT_TRUE(def->windowTitle().startsWith(QStringLiteral("Report Definition: New @")));
    EXPECT_FALSE(def->cmdDeleteButton->isEnabled());
    EXPECT_EQ(def->optPortrait->text(), QStringLiteral("Potrait"));
    // A second New brings the unsaved window forward, whatever its type.
    m_main.ShowReportDef(-1, QStringLiteral("I"), true);
    // The second New with a different type ("I") still leaves a single definition window.
    EXPECT_EQ(m_main.findChildren<frmReportDef*>().size(), 1);
}

// The title box takes the 100 characters of the stored title.
TEST_F(ReportDefTest, TheTitleIsTheOnlyBoxAndTakesTheTitlesWidth)
{
    frmReportDef* def = openDef(-1, QStringLiteral("C"), true);
    ASSERT_TRUE(def);
    // Only the title box limits typing, and its limit is 100 characters.
    EXPECT_EQ(bmtest::typingBoxWidths(def), (std::map<std::string, int>{{"txtRptTitle", 100}}));
    // Eleven repeats of the 10-character word make 110 characters. The box keeps the first 100,
    // which is ten repeats.
    QTest::keyClicks(def->txtRptTitle, QStringLiteral("Quarterly ").repeated(11));
    EXPECT_EQ(def->txtRptTitle->text(), QStringLiteral("Quarterly ").repeated(10));
}

TEST_F(ReportDefTest, ValidationListsBothFaultsAndSavesNothing)
{
    frmReportDef* def = openDef(-1, QStringLiteral("C"), true);
    ASSERT_TRUE(def);
    // A title of spaces only counts as no title.
    def->txtRptTitle->setText(QStringLiteral("   "));
    EXPECT_FALSE(def->SaveData());
    // Both faults come in one message window, each followed by a blank line.
    EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageWindow),
              QStringList{QStringLiteral("Please correct the following data entry fields:\r\n\r\n"
                                         "  - REPORT TITLE must be entered.\r\n\r\n"
                                         "  - Please select at least one column to display.\r\n\r\n")});
    // RowID stays -1, which shows that no record was created.
    EXPECT_EQ(def->RowID, -1);
}

TEST_F(ReportDefTest, SaveStoresTheSevenLinesAndTheOpenListSelectsTheReport)
{
    // Opens the report list first so the save has a list in which to select the new report.
    m_main.Reports();
    auto* list = m_main.findChildren<frmReportList*>().value(0);
    ASSERT_TRUE(list);
    frmReportDef* def = openDef(-1, QStringLiteral("C"), true);
    ASSERT_TRUE(def);
    def->txtRptTitle->setText(QStringLiteral("Gold customers"));
    // Picks offered rows 0 and 2. lstColumns then holds those two entries in the same order.
    pickColumns(def, {0, 2});
    ASSERT_EQ(def->lstColumns->count(), 2);
    // Each listed entry keeps its column id in Qt::UserRole, and the stored definition is built
    // from those ids.
    const qint32 first = def->lstColumns->item(0)->data(Qt::UserRole).toInt();
    const qint32 second = def->lstColumns->item(1)->data(Qt::UserRole).toInt();

    // The column picker leaves out what is listed, and refuses OK without a
    // choice.
    QStringList offered;
    // This hook selects nothing before pressing OK.
    def->showPicker = [&offered](QDialog& dialog) {
        auto* picker = qobject_cast<frmRptDisplayColumns*>(&dialog);
        for (int i = 0; i < picker->lstRptCols->count(); ++i)
            offered.append(picker->lstRptCols->item(i)->text());
        picker->OKButton_Click();
        // After the refusal, OKPressed stays false and the picker is not accepted.
        EXPECT_FALSE(picker->OKPressed);
    };
    def->cmdDisplayCols_Click();
    EXPECT_EQ(m_prompts.last().text,
              QStringLiteral("Please select one or more columns to display before pressing OK."));
    // Neither of the listed columns was among the entries offered.
    EXPECT_FALSE(offered.contains(def->lstColumns->item(0)->text()));
    EXPECT_FALSE(offered.contains(def->lstColumns->item(1)->text()));
    EXPECT_EQ(def->lstColumns->count(), 2);

    // A criterion: the first criterion column, IS NOT, a category of its type.
    qint32 colId = -1;
    qint32 valueId = -1;
    def->showPicker = [&](QDialog& dialog) {
        auto* picker = qobject_cast<frmRptFilterColumns*>(&dialog);
        ASSERT_TRUE(picker);
        ASSERT_GT(picker->cboCols->count(), 0);
        picker->cboCols->setCurrentIndex(0);
        colId = picker->cboCols->currentData().toInt();
        // The category is added only after the picker is open, with the category type of the
        // chosen column. The value list must therefore be filled when the column is activated, not
        // when the picker opens.
        valueId = addCategory(QStringLiteral("Gold"), DB().RptFilterGetCatType(colId));
        // setCurrentIndex does not emit activated, since Qt emits that signal only for user
        // choices, so the test emits it to load the values.
        emit picker->cboCols->activated(0);
        // Exactly one value is offered: the category just added.
        ASSERT_EQ(picker->cboValues->count(), 1);
        picker->cboValues->setCurrentIndex(0);
        // IS NOT is stored as "#" in the operator line.
        picker->optOperIsNot->setChecked(true);
        picker->OKButton_Click();
    };
    def->cmdAddFilter_Click();
    ASSERT_EQ(def->lstFilters->count(), 1);

    def->ckGroupByFirstCol->setChecked(true);
    def->optPortrait->setChecked(true);
    def->ckShowRowNum->setChecked(false);
    ASSERT_TRUE(def->SaveData());
    ASSERT_GT(def->RowID, 0);
    EXPECT_EQ(objectTag(def), QStringLiteral("REPORTDEF%1").arg(def->RowID));
    // For example, columns first and second, criterion colId IS NOT valueId, grouped, no row
    // numbers and portrait give "1\nfirst~second\ncolId\n#\nvalueId\n0\n0".
    EXPECT_EQ(storedDef(def->RowID),
              QStringLiteral("1\n%1~%2\n%3\n#\n%4\n0\n0").arg(first).arg(second).arg(colId).arg(valueId));
    // The open list selects the saved report by the key "N" followed by its row id.
    EXPECT_EQ(SysUI().LvGetSelectedItemKey(list->lv), QStringLiteral("N%1").arg(def->RowID));

    // The criterion picker leaves out a column already used.
    def->showPicker = [colId](QDialog& dialog) {
        auto* picker = qobject_cast<frmRptFilterColumns*>(&dialog);
        EXPECT_EQ(picker->cboCols->findData(colId), -1);
        picker->CancelButton->click();
    };
    def->cmdAddFilter_Click();
    EXPECT_EQ(def->lstFilters->count(), 1);
}

TEST_F(ReportDefTest, CriterionPickerNeedsAColumnAndAValue)
{
    frmReportDef* def = openDef(-1, QStringLiteral("I"), true);
    ASSERT_TRUE(def);
    def->showPicker = [](QDialog& dialog) {
        auto* picker = qobject_cast<frmRptFilterColumns*>(&dialog);
        ASSERT_TRUE(picker);
        // OK with no column chosen is refused.
        picker->OKButton_Click();
        EXPECT_FALSE(picker->OKPressed);
        ASSERT_GT(picker->cboCols->count(), 0);
        picker->cboCols->setCurrentIndex(0);
        emit picker->cboCols->activated(0);
        EXPECT_EQ(picker->cboValues->count(), 0); // a fresh database has no categories
        // With a column chosen but no value, OK is still refused.
        picker->OKButton_Click();
        EXPECT_FALSE(picker->OKPressed);
        picker->CancelButton->click();
    };
    def->cmdAddFilter_Click();
    const QStringList boxes = shownTexts(ShownPrompt::Kind::MessageBox);
    // The two refusals come as message boxes in the order they were raised.
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Please select a Column."), QStringLiteral("Please select Value.")}));
    EXPECT_EQ(def->lstFilters->count(), 0);
}

TEST_F(ReportDefTest, OperatorSurvivesAColumnNameHoldingHashAndApostrophe)
{
    // The criterion's column, operator and value travel with the entry: a
    // shown text that would read back as "#" leaves "=" in place.
    const qint32 catType = 1;
    const qint32 value = addCategory(QStringLiteral("Gold"), catType);
    // The report is stored with an empty definition text, so the window starts with no columns or
    // criteria.
    const qint32 id = storeReport(QStringLiteral("Hash"), QStringLiteral("C"), QString());

    // A stored id with an empty type: the window shows the stored record in view mode.
    frmReportDef* def = openDef(id, QString(), false);
    ASSERT_TRUE(def);
    // A no-op hook, so any picker shown from here on returns at once without a real dialog.
    def->showPicker = [](QDialog&) {};
    def->DoEditModeBtn();
    def->txtRptTitle->setText(QStringLiteral("Hash"));
    pickColumns(def, {0});
    def->showPicker = [value](QDialog& dialog) {
        auto* picker = qobject_cast<frmRptFilterColumns*>(&dialog);
        picker->cboCols->setCurrentIndex(0);
        // What a user's column label could say.
        picker->cboCols->setItemText(0, QStringLiteral("Cust #No's"));
        // The value is added by hand, with its category id as the item data, instead of being
        // loaded by activation.
        picker->cboValues->addItem(QStringLiteral("Gold"), value);
        picker->cboValues->setCurrentIndex(0);
        picker->OKButton_Click();
    };
    def->cmdAddFilter_Click();
    ASSERT_EQ(def->lstFilters->count(), 1);
    EXPECT_TRUE(def->lstFilters->item(0)->text().startsWith(QStringLiteral("Cust #No's = 'Gold'")));
    ASSERT_TRUE(def->SaveData());
    const QStringList lines = storedDef(id).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    // The operator line holds "=" even though the shown column label contains "#". The operator is
    // not read back from the shown text.
    EXPECT_EQ(lines[3], QStringLiteral("="));
    EXPECT_EQ(lines[4], QString::number(value));
    // Reloaded and saved again, it stays "=".
    def->DoEditModeBtn();
    // Reloads from the stored text, so the second save writes the operator as read back from
    // storage.
    def->LoadData();
    ASSERT_TRUE(def->SaveData());
    EXPECT_EQ(storedDef(id).split(QLatin1Char('\n')).value(3), QStringLiteral("="));
}

TEST_F(ReportDefTest, ACriterionValueThatTheRunTakesIsShownAndKeptBySave)
{
    // Criterion: Status (column 152) IS the shipped status "Closed" (row 405).
    const struct {
        const char* value;
        bool kept;
    } cases[] = {
        {"405.0", true}, {"+405", true}, {"405", true}, {"Closed", false}, {"4O5", false},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        const qint32 id = storeReport(value, QStringLiteral("I"),
                                      QStringLiteral("0\n101\n152\n=\n") + value + QStringLiteral("\n1\n0"));
        frmReportDef* def = openDef(id, QString(), false);
        ASSERT_TRUE(def) << c.value;
        ASSERT_EQ(def->lstFilters->count(), c.kept ? 1 : 0) << c.value;
        if (c.kept) {
            // A kept criterion shows the category's text and, in brackets, its id.
            EXPECT_TRUE(def->lstFilters->item(0)->text().endsWith(QStringLiteral(" = 'Closed' [405]")))
                << def->lstFilters->item(0)->text().toStdString();
        }
        def->showPicker = [](QDialog&) {};
        def->DoEditModeBtn();
        ASSERT_TRUE(def->SaveData()) << c.value;
        const QStringList lines = storedDef(id).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 7) << c.value;
        EXPECT_EQ(lines.mid(2, 3),
                  c.kept ? (QStringList{QStringLiteral("152"), QStringLiteral("="), value})
                         : (QStringList{QString(), QString(), QString()}))
            << c.value;
    }
}

// Ctrl+E acts as the edit label only in view mode. In edit mode, of a new
// definition or a stored one, it asks nothing and leaves the typed title in
// a window that can still save it.
TEST_F(ReportDefTest, CtrlEInEditModeDoesNothingAndInViewModeEntersEditMode)
{
    const qint32 stored = storeReport(QStringLiteral("Monthly"), QStringLiteral("C"),
                                      QStringLiteral("0\n3~5\n\n\n\n1\n0"));
    // Two passes: a new definition, opened in edit mode, and the stored one, opened in view mode.
    for (const qint32 id : {-1, stored}) {
        SCOPED_TRACE(id);
        frmReportDef* def = openDef(id, QStringLiteral("C"), id < 1);
        ASSERT_TRUE(def);
        if (id >= 1) {
            ASSERT_FALSE(def->EM->InEditMode());
            // In view mode, Ctrl+E in the title box enters edit mode.
            QTest::keyClick(def->txtRptTitle, Qt::Key_E, Qt::ControlModifier);
            ASSERT_TRUE(def->EM->InEditMode());
        }
        // Clears the prompts so that only those raised by the Ctrl+E presses below are counted.
        m_prompts.clear();
        def->txtRptTitle->setText(QStringLiteral("Gold customers"));
        const QString caption = def->windowTitle();
        // One press goes to the title box and one to the window itself. Neither may ask a question
        // or change the title or caption.
        QTest::keyClick(def->txtRptTitle, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(def, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(m_prompts.shown().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(def->EM->InEditMode());
        EXPECT_EQ(def->txtRptTitle->text(), QStringLiteral("Gold customers"));
        EXPECT_EQ(def->windowTitle(), caption);
        EXPECT_TRUE(def->OKButton->isEnabled());
        EXPECT_TRUE(def->cmdApplyButton->isEnabled());
        // Delete is enabled only for the stored report. A new definition has nothing to delete.
        EXPECT_EQ(def->cmdDeleteButton->isEnabled(), id >= 1);

        pickColumns(def, {0});
        // Apply saves the typed title. For the new definition, this gives RowID its first positive
        // value.
        def->cmdApply_Click();
        ASSERT_GT(def->RowID, 0);
        RecColl saved(DB().ReportTable(), def->RowID, QStringLiteral("_rptdef"));
        ASSERT_TRUE(DB().ReadRecord(saved, true));
        EXPECT_EQ(saved.text(QStringLiteral("title")), QStringLiteral("Gold customers"));
        // Closes the window so that the next pass's openDef does not find this one.
        def->CloseWindow();
    }
}

TEST_F(ReportDefTest, DeleteAsksWithCancelAsDefaultAndReloadsTheList)
{
    frmReportDef* def = openDef(-1, QStringLiteral("C"), true);
    ASSERT_TRUE(def);
    def->txtRptTitle->setText(QStringLiteral("Old"));
    pickColumns(def, {0});
    def->cmdApply_Click();
    const qint32 id = def->RowID;
    ASSERT_GT(id, 0);
    // After Apply the window is in view mode, where Delete is disabled.
    EXPECT_FALSE(def->cmdDeleteButton->isEnabled()); // view mode
    m_main.Reports();
    auto* list = m_main.findChildren<frmReportList*>().value(0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("1 Report(s)"));

    def->showPicker = [](QDialog&) {};
    def->DoEditModeBtn();
    ASSERT_TRUE(def->cmdDeleteButton->isEnabled());
    // The next question is answered with Cancel.
    m_prompts.button(MsgAnswer::Cancel);
    def->cmdDelete_Click();
    const ShownPrompt asked = m_prompts.last();
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Are you sure you want to *DELETE*  'Report Definition: Old...")));
    EXPECT_EQ(asked.title, QStringLiteral("DELETE Confirmation"));
    // The second button, Cancel, is the default of the confirmation.
    EXPECT_EQ(MsgStyle::defaultButton(asked.style), 2);
    // The answer Cancel leaves the list count unchanged.
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("1 Report(s)"));

    m_prompts.button(MsgAnswer::Yes);
    def->cmdDelete_Click();
    // Yes deletes the record, and the open list reloads to show the new count.
    EXPECT_EQ(list->lblCount->text(), QStringLiteral("0 Report(s)"));
    EXPECT_FALSE(DB().CheckIfRecExists(DB().ReportTable(), QStringLiteral("bccrep.dbf"), id, true));
}

} // namespace

namespace {

// A memo file cut short behind the data store's back: the definition's text
// can't be read or written, and the window says so.
TEST_F(ReportDefTest, DamagedMemoFileIsReportedOnLoadAndSave)
{
    const qint32 id = storeReport(QStringLiteral("Monthly"), QStringLiteral("C"), QStringLiteral("0\n3~5\n\n\n\n1\n0"));

    const QString memoPath = DB().DBPath() + QStringLiteral("/bccrep.fpt");
    QFile memo(memoPath);
    // Cuts the memo file down to 512 bytes behind the data store's back.
    ASSERT_TRUE(memo.resize(512));
    // Clears the prompts so that only messages from loading the window are checked.
    m_prompts.clear();

    frmReportDef* def = openDef(id, QString(), false);
    ASSERT_TRUE(def);
    const QStringList loadErrors = shownTexts(ShownPrompt::Kind::MessageBox);
    ASSERT_FALSE(loadErrors.isEmpty());
    // The load error names the memo file.
    EXPECT_TRUE(loadErrors.join(QLatin1Char('\n')).contains(QStringLiteral("bccrep.fpt")))
        << loadErrors.join(QLatin1Char('\n')).toStdString();

    m_prompts.clear();
    def->showPicker = [](QDialog&) {};
    def->DoEditModeBtn();
    def->txtRptTitle->setText(QStringLiteral("Monthly"));
    pickColumns(def, {0});
    // A header that gives no block size: nothing can be written to the file.
    {
        QFile header(memoPath);
        ASSERT_TRUE(header.open(QIODevice::ReadWrite));
        header.seek(6);
        header.write(QByteArray(2, '\0'));
    }
    // The save fails and reports the memo file by name.
    EXPECT_FALSE(def->SaveData());
    const QStringList saveErrors = shownTexts(ShownPrompt::Kind::MessageBox);
    ASSERT_FALSE(saveErrors.isEmpty());
    EXPECT_TRUE(saveErrors.join(QLatin1Char('\n')).contains(QStringLiteral("bccrep.fpt")))
        << saveErrors.join(QLatin1Char('\n')).toStdString();
    // The window stays in edit mode after the failed save, so the typed title is not lost.
    EXPECT_TRUE(def->EM->InEditMode());
}

// Another program changes the report's notes while the window is in edit
// mode: Apply keeps them beside the window's title, and without a change of
// its own the window writes nothing (the stamp stays the other program's).
TEST_F(ReportDefTest, ApplyKeepsWhatAnotherProgramSavedMeanwhile)
{
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change);
        const qint32 id = storeReport(QStringLiteral("Monthly"), QStringLiteral("C"),
                                      QStringLiteral("0\n3~5\n\n\n\n1\n0"));
        frmReportDef* def = openDef(id, QString(), false);
        ASSERT_TRUE(def);
        def->DoEditModeBtn();
        ASSERT_TRUE(def->EM->InEditMode());
        if (change)
            def->txtRptTitle->setText(QStringLiteral("Monthly calls"));
        const QDateTime now = Clock::now();
        // The other program's save is stamped at 11:15:42 by fixing the clock for it alone.
        Clock::setFixed(QDateTime(now.date(), QTime(11, 15, 42)));
        RecColl other(DB().ReportTable(), id, QStringLiteral("_rptdef"));
        ASSERT_TRUE(DB().ReadRecord(other, false));
        other.set(QStringLiteral("notes"), QStringLiteral("for the meeting"));
        ASSERT_TRUE(DB().SaveRecord(other, false));
        // Restores the clock, so any save by the window is stamped with the fixture's time
        // instead.
        Clock::setFixed(now);

        def->cmdApply_Click();
        EXPECT_FALSE(def->EM->InEditMode());
        RecColl stored(DB().ReportTable(), id, QStringLiteral("_rptdef"));
        ASSERT_TRUE(DB().ReadRecord(stored, true));
        EXPECT_EQ(stored.text(QStringLiteral("notes")), QStringLiteral("for the meeting"));
        EXPECT_EQ(stored.text(QStringLiteral("title")),
                  change ? QStringLiteral("Monthly calls") : QStringLiteral("Monthly"));
        RecColl stamp(DB().ReportTable(), id, QStringLiteral("_lastedit"));
        ASSERT_TRUE(DB().ReadRecord(stamp, true));
        // With a change, the window's save stamps the restored clock's time, 10:30:00. Without
        // one, no write happens and the other program's 11:15:42 stays.
        EXPECT_EQ(stamp.text(QStringLiteral("lastmodtm")),
                  change ? QStringLiteral("10:30:00") : QStringLiteral("11:15:42"));
        def->CloseWindow();
    }
    // Neither pass raised any prompt about the other program's save.
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
