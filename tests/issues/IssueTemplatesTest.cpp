/*
 * Tests issue templates: the picker shown when a new issue is made from the main window or a
 * customer window, and the template list opened through ManageIssueTemplates with its New, rename,
 * Edit, Refresh, Print and enable switch. Each modal window is driven with whenModal, whose step
 * is registered before the call that shows the window and runs against the window once it is up.
 * Outcomes are checked through the window's widgets, bmtool's dump of the templates table, the
 * prompts the fixture records, and the ENABLE_ISSUE_TEMPLATES parameter. TemplatesTest wraps the
 * list's opening, the lookup of windows by tag, and the discarding of a new issue window.
 */
#include "DataFixture.h"
#include "IssueFixture.h"

#include "common/Clock.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/clsSystemUI.h"
#include "customers/frmCustomer.h"
#include "data/ParamFlags.h"
#include "forms/EditModeCtl.h"
#include "forms/WindowCreators.h"
#include "issues/frmEditIssueTemplates.h"
#include "issues/frmIssueTemplate.h"
#include "issues/frmSelectIssueTemplate.h"
#include "xbase/c4.h"

#include "WhenModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// The template picker and the template list, driven as the main window and
// the customer window show them.

namespace {

using bmtest::whenModal;

// The template list writes this parameter as 1 or 0 and the customer window reads it before asking
// for a template; a new database has no such row.
const QString kEnable = QStringLiteral("ENABLE_ISSUE_TEMPLATES");

// First-column texts of the top-level rows, in the order shown.
QStringList texts(const QTreeWidget* lv)
{
    QStringList shown;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        shown.append(lv->topLevelItem(i)->text(0));
    return shown;
}

// Returns the first row whose text matches exactly, or null when none does.
QTreeWidgetItem* item(const QTreeWidget* lv, const QString& text)
{
    const auto found = lv->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void select(QTreeWidget* lv, const QString& text)
{
    QTreeWidgetItem* found = item(lv, text);
    // A failure returns from select only and leaves the test to go on; the selection is cleared
    // first so just one row ends up selected.
    ASSERT_NE(found, nullptr) << text.toStdString();
    lv->clearSelection();
    found->setSelected(true);
}

// The in-place editor open on the list, or null.
QLineEdit* renameBox(const QTreeWidget* lv) { return qobject_cast<QLineEdit*>(lv->indexWidget(lv->currentIndex())); }

class TemplatesTest : public IssueFixture {
protected:
    // The template names as bmtool dumps them, in row order.
    static QStringList dumpedNames()
    {
        // Read from bmtool's dump rather than from the window, so a name counts only once it is
        // written to the table.
        QStringList names;
        for (const QStringList& row : dumpedRows(DB().IssuesTemplatesTable()))
            names.append(field(row, QStringLiteral("NAME")));
        return names;
    }

    // Opens the template list through the main window and runs `step` in it.
    void manage(std::function<void(frmEditIssueTemplates*)> step)
    {
        // The step is registered before the call below shows the list modally.
        whenModal<frmEditIssueTemplates>(std::move(step));
        m_main.ManageIssueTemplates();
    }

    // A window of the main window by its tag.
    template <class T>
    static T* window(const QString& tag)
    {
        QWidget* found = nullptr;
        // GetFormWithTag leaves found null when no window has the tag, and dynamic_cast gives null
        // for a window of another type.
        SysUI().GetFormWithTag(tag, found);
        return dynamic_cast<T*>(found);
    }

    void discard(frmIssue* w)
    {
        // The Yes answer is queued for any question the cancel asks.
        m_prompts.button(MsgAnswer::Yes);
        w->CancelButton->click();
        // Destroys the cancelled window now, so the next new issue can open under the same I-1
        // tag.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// --- The picker ------------------------------------------------------------------

TEST_F(TemplatesTest, PickerOffersBlankIssueFirstAndOKWaitsForAChoice)
{
    const qint32 zeta = addNamedTemplate(QStringLiteral("Zeta"));
    addNamedTemplate(QStringLiteral("alpha"));
    // Starts at 0 so a call that chooses nothing can be told from one that sets -1 for Blank
    // Issue.
    qint32 chosen = 0;
    whenModal<frmSelectIssueTemplate>([](frmSelectIssueTemplate* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Select Issue Template"));
        EXPECT_EQ(objectTag(d), QStringLiteral("EDIT_ISSUETEMPLATES"));
        EXPECT_EQ(HelpContext::of(d), 1335);
        EXPECT_EQ(d->lv->headerItem()->text(0), QStringLiteral("Issue Templates"));
        // Blank Issue comes first, then the names compared without case, so alpha sorts before
        // Zeta.
        EXPECT_EQ(texts(d->lv),
                  (QStringList{QStringLiteral("Blank Issue"), QStringLiteral("alpha"), QStringLiteral("Zeta")}));
        // The blank row's key is N-1, matching the -1 the picker returns for it.
        EXPECT_EQ(SysUI().lvItemKey(d->lv->topLevelItem(0)), QStringLiteral("N-1"));
        EXPECT_EQ(d->cmdRefresh->text(), QStringLiteral("R&efresh"));
        // Without a choice OK is off and does nothing.
        EXPECT_FALSE(d->cmdOK->isEnabled());
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible());
        select(d->lv, QStringLiteral("Zeta"));
        EXPECT_TRUE(d->cmdOK->isEnabled());
        d->cmdOK->click();
    });
    // GetIssueTemplateID shows the picker and answers true with the chosen id after OK, or false
    // when nothing was chosen.
    EXPECT_TRUE(m_main.GetIssueTemplateID(chosen));
    EXPECT_EQ(chosen, zeta);

    // A double-click chooses the row it hits; "Blank Issue" stands for none.
    whenModal<frmSelectIssueTemplate>([](frmSelectIssueTemplate* d) {
        QTreeWidgetItem* blank = d->lv->topLevelItem(0);
        const QPoint at = d->lv->visualItemRect(blank).center();
        // A single click first selects the row, then the double-click on the same point chooses
        // it; processEvents lets any queued handling finish.
        QTest::mouseClick(d->lv->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(d->lv->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(m_main.GetIssueTemplateID(chosen));
    EXPECT_EQ(chosen, -1);

    // Cancel and the close box choose nothing, even with a row selected.
    for (bool byCloseBox : {false, true}) {
        chosen = 0;
        whenModal<frmSelectIssueTemplate>([byCloseBox](frmSelectIssueTemplate* d) {
            select(d->lv, QStringLiteral("alpha"));
            // Closes by the close box or by Cancel, as byCloseBox picks.
            byCloseBox ? (void)d->close() : d->cmdCancel->click();
        });
        EXPECT_FALSE(m_main.GetIssueTemplateID(chosen)) << byCloseBox;
        EXPECT_EQ(chosen, 0);
    }
}

TEST_F(TemplatesTest, PickerRefreshShowsTemplatesAddedMeanwhile)
{
    addNamedTemplate(QStringLiteral("Alpha"));
    qint32 chosen = 0;
    whenModal<frmSelectIssueTemplate>([this](frmSelectIssueTemplate* d) {
        // Added while the picker is open, so the list still shows only Blank Issue and Alpha until
        // Refresh.
        addNamedTemplate(QStringLiteral("Beta"));
        EXPECT_EQ(texts(d->lv).size(), 2);
        d->cmdRefresh->click();
        EXPECT_EQ(texts(d->lv),
                  (QStringList{QStringLiteral("Blank Issue"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        // Refresh leaves no row selected, so OK is off again.
        EXPECT_FALSE(d->cmdOK->isEnabled());
        d->cmdCancel->click();
    });
    EXPECT_FALSE(m_main.GetIssueTemplateID(chosen));
}

TEST_F(TemplatesTest, NewIssueFromACustomerAsksForATemplateOnlyWhenTheyAreOn)
{
    const qint32 billing = addCategory(QStringLiteral("Billing"), 105);
    // The template sets a value for each field checked below, each different from the blank
    // defaults.
    const qint32 renewal = addNamedTemplate(QStringLiteral("Renewal"),
                                            {{"psid", m_hardware},
                                             {"shortdesc", QStringLiteral("Licence renewal")},
                                             {"priority", 453},
                                             {"status", 402},
                                             {"issuecat", billing},
                                             {"custom1", QStringLiteral("C one")},
                                             {"desc", QStringLiteral("Renew the licence")}});
    // Templates are on, so the customer's New Issue asks through the picker first.
    ASSERT_TRUE(DB().SetParamValue(kEnable, QStringLiteral("1")));
    frmCustomer* c = open(m_cust);
    ASSERT_NE(c, nullptr);
    c->TabCtl->setCurrentIndex(3);

    // Cancel opens nothing.
    whenModal<frmSelectIssueTemplate>([](frmSelectIssueTemplate* d) { d->cmdCancel->click(); });
    c->cmdNewIssue->click();
    // I-1 is the tag of the first unsaved issue window; none opens after Cancel.
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("I-1")));

    // "Blank Issue": the plain defaults.
    whenModal<frmSelectIssueTemplate>([](frmSelectIssueTemplate* d) {
        EXPECT_FALSE(d->cmdOK->isEnabled());
        select(d->lv, QStringLiteral("Blank Issue"));
        d->cmdOK->click();
    });
    c->cmdNewIssue->click();
    frmIssue* w = window<frmIssue>(QStringLiteral("I-1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TemplateID(), -1);
    EXPECT_EQ(w->CustID(), m_cust);
    // With Blank Issue the product/service box has nothing selected, and priority and status take
    // 451 and 400.
    EXPECT_EQ(w->cboPS->currentIndex(), -1);
    EXPECT_EQ(w->txtShortDesc->text(), QString());
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPriority), 451);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 400);
    EXPECT_EQ(w->txtDesc->toPlainText(), QString());
    discard(w);

    // A template fills its values.
    whenModal<frmSelectIssueTemplate>([](frmSelectIssueTemplate* d) {
        select(d->lv, QStringLiteral("Renewal"));
        d->cmdOK->click();
    });
    c->cmdNewIssue->click();
    w = window<frmIssue>(QStringLiteral("I-1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TemplateID(), renewal);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPS), m_hardware);
    EXPECT_EQ(w->txtShortDesc->text(), QStringLiteral("Licence renewal"));
    EXPECT_EQ(SysUI().cboGetItemID(w->cboPriority), 453);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboStatus), 402);
    EXPECT_EQ(SysUI().cboGetItemID(w->cboIssueCategory), billing);
    EXPECT_EQ(w->txtCust1->currentText(), QStringLiteral("C one"));
    EXPECT_EQ(w->txtDesc->toPlainText(), QStringLiteral("Renew the licence"));
    discard(w);

    // Templates off: no picker, the issue opens at once.
    ASSERT_TRUE(DB().SetParamValue(kEnable, QStringLiteral("0")));
    int pickers = 0;
    // The picker's factory is replaced with one that counts, so a picker built while templates are
    // off would be seen.
    WindowCreators::set(WindowCreators::Kind::SelectIssueTemplate, [&pickers](QWidget* parent) -> QWidget* {
        ++pickers;
        return new frmSelectIssueTemplate(parent);
    });
    c->cmdNewIssue->click();
    EXPECT_EQ(pickers, 0);
    w = window<frmIssue>(QStringLiteral("I-1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TemplateID(), -1);
    discard(w);
}

// --- The template list -------------------------------------------------------------

TEST_F(TemplatesTest, NewAddsUntitledNamesCountedAfreshEachTimeTheListOpens)
{
    manage([](frmEditIssueTemplates* d) {
        EXPECT_EQ(objectTag(d), QStringLiteral("EDIT_ISSUETEMPLATES"));
        EXPECT_EQ(HelpContext::of(d), 1335);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Issue Templates - 3/15/2024 @ 10:30:00 AM"));
        EXPECT_EQ(d->lv->headerItem()->text(0), QStringLiteral("Issue Templates"));
        EXPECT_EQ(
            d->ckEnableIssueTemplate->text(),
            QStringLiteral("Enable Templates  - Prompt user to select an issue template when creating a new issue"));
        EXPECT_FALSE(d->cmdEdit->isEnabled());
        for (int n = 1; n <= 3; ++n) {
            const QString name = QStringLiteral("Untitled %1").arg(n);
            d->cmdNew->click();
            EXPECT_EQ(texts(d->lv).last(), name);
            EXPECT_TRUE(d->lv->topLevelItem(n - 1)->isSelected());
            EXPECT_TRUE(d->cmdEdit->isEnabled());
            // The new name is open for renaming at once.
            QLineEdit* box = renameBox(d->lv);
            ASSERT_NE(box, nullptr) << n;
            EXPECT_EQ(box->text(), name);
        }
        d->cmdClose->click();
    });
    // New writes each name to the table at once.
    EXPECT_EQ(dumpedNames(),
              (QStringList{QStringLiteral("Untitled 1"), QStringLiteral("Untitled 2"), QStringLiteral("Untitled 3")}));
    // Only the identifier and the name are written: no stamp, no values.
    const QStringList first = dumpedRows(DB().IssuesTemplatesTable()).first();
    EXPECT_EQ(field(first, QStringLiteral("LASTMODBY")), QString());
    EXPECT_EQ(field(first, QStringLiteral("SHORTDESC")), QString());
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(field(first, QStringLiteral("ROWID")))));

    // Numbering restarts at Untitled 1 on each opening, even with that name already stored, so the
    // table ends with two rows of that name.
    manage([](frmEditIssueTemplates* d) {
        d->cmdNew->click();
        EXPECT_EQ(texts(d->lv).last(), QStringLiteral("Untitled 1"));
    });
    EXPECT_EQ(dumpedNames().size(), 4);
    EXPECT_EQ(dumpedNames().last(), QStringLiteral("Untitled 1"));
}

TEST_F(TemplatesTest, RenameInPlaceIsTrimmedAndCutAndABlankNameChangesNothing)
{
    addNamedTemplate(QStringLiteral("Alpha"));
    // 60 x plus 70 y make a 130-character name; it is cut to its first 120 characters, 60 x and 60
    // y.
    const QString x60(60, QLatin1Char('x'));
    const QString y70(70, QLatin1Char('y'));
    const struct {
        QString typed;
        QString kept;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("Alpha")},
        {QString(), QStringLiteral("Alpha")},
        {QStringLiteral(" Gold plan  "), QStringLiteral("Gold plan")},
        {x60 + y70, x60 + QString(60, QLatin1Char('y'))},
    };
    manage([&](frmEditIssueTemplates* d) {
        for (const auto& c : cases) {
            QTreeWidgetItem* row = d->lv->topLevelItem(0);
            QString edited = c.typed;
            // lv_AfterLabelEdit may change edited, and the row takes the new text only when the
            // call answers true.
            if (d->lv_AfterLabelEdit(row, edited))
                row->setText(0, edited);
            EXPECT_EQ(row->text(0), c.kept) << c.typed.toStdString();
            // Each case is also checked against the stored name, so a blank typed name must write
            // nothing either.
            EXPECT_EQ(dumpedNames(), QStringList{c.kept}) << c.typed.toStdString();
        }
        // Typed into the list's own editor and confirmed with Enter.
        select(d->lv, x60 + QString(60, QLatin1Char('y')));
        // The row must be current as well as selected, since renameBox looks for the editor at the
        // current index.
        d->lv->setCurrentItem(d->lv->topLevelItem(0));
        d->lv->editItem(d->lv->topLevelItem(0), 0);
        QLineEdit* box = renameBox(d->lv);
        ASSERT_NE(box, nullptr);
        box->setText(QStringLiteral("  Silver plan "));
        // Enter commits the editor, and processEvents lets the commit's queued work run before the
        // list is read.
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(texts(d->lv), QStringList{QStringLiteral("Silver plan")});
    });
    EXPECT_EQ(dumpedNames(), QStringList{QStringLiteral("Silver plan")});
    // None of the renames, blank or cut ones included, raised a prompt.
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(TemplatesTest, RenamingATemplateGoneOrLockedSaysSoAndWritesNothing)
{
    const qint32 alpha = addNamedTemplate(QStringLiteral("Alpha"));
    addNamedTemplate(QStringLiteral("Bravo"));
    code4lockDelay(DB().CBEngine(), 5);
    manage([&](frmEditIssueTemplates* d) {
        // Another user deleted Alpha: the typed name stays in the list.
        ASSERT_TRUE(DB().DeleteRecord(alpha, DB().IssuesTemplatesTable()));
        QString edited = QStringLiteral("Alpha two");
        QTreeWidgetItem* row = item(d->lv, QStringLiteral("Alpha"));
        ASSERT_NE(row, nullptr);
        // Answers true, so the row keeps the typed name even though the table has no record left
        // to change.
        EXPECT_TRUE(d->lv_AfterLabelEdit(row, edited));
        // Another process holds Bravo's row (the second record).
        bmtest::LockHolder other(DB().IssuesTemplatesTable(), 2);
        ASSERT_TRUE(other.holding());
        edited = QStringLiteral("Bravo two");
        // Also answers true; the lock makes the write fail with a message instead.
        EXPECT_TRUE(d->lv_AfterLabelEdit(item(d->lv, QStringLiteral("Bravo")), edited));
    });
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown().at(0).text,
              QStringLiteral("Unable to update this item in table bccitempl.dbf! It may have been deleted by another "
                             "user. Press Refresh to get the latest list."));
    EXPECT_EQ(m_prompts.shown().at(0).style, MsgStyle::Critical);
    EXPECT_EQ(m_prompts.shown().at(0).title, QStringLiteral("Brindlemark"));
    EXPECT_EQ(m_prompts.shown().at(1).text, QStringLiteral("RECORD LOCKED: Unable to update bccitempl.dbf!"));
    EXPECT_EQ(m_prompts.shown().at(1).style, MsgStyle::Critical);
    // Neither failure changed a stored name.
    EXPECT_EQ(dumpedNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo")}));
}

TEST_F(TemplatesTest, TheSwitchIsWrittenHoweverTheListCloses)
{
    // A new database has no row: the box starts clear, and closing writes "0".
    ASSERT_EQ(DB().GetParamValue(kEnable), QString());
    // Starts true so a clear box is really read from the window, not left over from the start.
    bool checked = true;
    manage([&](frmEditIssueTemplates* d) {
        checked = d->ckEnableIssueTemplate->isChecked();
        d->cmdClose->click();
    });
    EXPECT_FALSE(checked);
    // Closing by Close with the box clear writes 0, creating the row.
    EXPECT_EQ(DB().GetParamValue(kEnable), QStringLiteral("0"));

    // Ticked and closed by the close box: "1"; the next opening shows it.
    manage([](frmEditIssueTemplates* d) {
        d->ckEnableIssueTemplate->setChecked(true);
        // Closing by the close box writes the switch too.
        d->close();
    });
    EXPECT_EQ(DB().GetParamValue(kEnable), QStringLiteral("1"));
    // IsIssueTemplatesEnabled reads the same parameter.
    EXPECT_TRUE(IsIssueTemplatesEnabled());

    // Unticked, then Edit on a template: "0" as well.
    const qint32 alpha = addNamedTemplate(QStringLiteral("Alpha"));
    manage([&](frmEditIssueTemplates* d) {
        checked = d->ckEnableIssueTemplate->isChecked();
        d->ckEnableIssueTemplate->setChecked(false);
        select(d->lv, QStringLiteral("Alpha"));
        d->cmdEdit->click();
    });
    // The box showed ticked from the 1 written above before the step cleared it.
    EXPECT_TRUE(checked);
    // Edit closes the list and writes the cleared switch as 0.
    EXPECT_EQ(DB().GetParamValue(kEnable), QStringLiteral("0"));
    auto* opened = window<frmIssueTemplate>(QStringLiteral("T%1").arg(alpha));
    ASSERT_NE(opened, nullptr);
    // Yes is queued before Cancel so the template window closes instead of waiting for an answer.
    m_prompts.button(MsgAnswer::Yes);
    opened->CancelButton->click();
}

TEST_F(TemplatesTest, EditOpensTheChosenTemplateInEditModeAndCloseOpensNothing)
{
    addNamedTemplate(QStringLiteral("Alpha"));
    const qint32 bravo = addNamedTemplate(QStringLiteral("Bravo"));
    manage([](frmEditIssueTemplates* d) {
        select(d->lv, QStringLiteral("Bravo"));
        d->cmdClose->click();
    });
    // Close with a row selected opens no template window.
    EXPECT_FALSE(SysUI().IsFormLoaded(QStringLiteral("T%1").arg(bravo)));

    bool hidden = false;
    manage([&](frmEditIssueTemplates* d) {
        select(d->lv, QStringLiteral("Bravo"));
        d->cmdEdit->click();
        // Edit hides the list rather than leaving it open behind the template window.
        hidden = !d->isVisible();
    });
    EXPECT_TRUE(hidden);
    auto* w = window<frmIssueTemplate>(QStringLiteral("T%1").arg(bravo));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->EM->InEditMode());
    // The template's mark is set while it is in edit mode, and cancelling clears it to 0|.
    EXPECT_EQ(templateMark(bravo), QStringLiteral("1000|testbox"));
    m_prompts.button(MsgAnswer::Yes);
    w->CancelButton->click();
    EXPECT_EQ(templateMark(bravo), QStringLiteral("0|"));
}

TEST_F(TemplatesTest, RefreshKeepsTheSelectedTemplate)
{
    addNamedTemplate(QStringLiteral("Bravo"));
    manage([this](frmEditIssueTemplates* d) {
        select(d->lv, QStringLiteral("Bravo"));
        // The clock is moved before Refresh, so the caption is expected to show the time of the
        // refresh.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(11, 5, 9)));
        addNamedTemplate(QStringLiteral("Alpha"));
        d->cmdRefresh->click();
        // Alpha, though added later, sorts first by name.
        EXPECT_EQ(texts(d->lv), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo")}));
        // The selected template is found again after the reload, and Edit stays on.
        EXPECT_TRUE(item(d->lv, QStringLiteral("Bravo"))->isSelected());
        EXPECT_TRUE(d->cmdEdit->isEnabled());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Issue Templates - 3/15/2024 @ 11:05:09 AM"));
    });
}

TEST_F(TemplatesTest, PrintWritesTheCaptionAndEveryName)
{
    // The check reads the PDF through pdftotext, so the test is skipped where that tool is absent.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")))
        GTEST_SKIP() << "pdftotext is not installed";
    for (const char* name : {"Printer jam", "Licence renewal", "Password reset"})
        addNamedTemplate(QString::fromLatin1(name));
    const QString pdf = m_temp.file(QStringLiteral("templates.pdf"));
    // Answers the print dialog so the output goes to the pdf file, then answers Ok.
    m_prompts.printer({QString(), pdf, 1}).button(MsgAnswer::Ok);
    m_main.resize(1000, 700);
    manage([](frmEditIssueTemplates* d) {
        d->resize(500, 400);
        d->cmdPrint->click();
    });
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess run;
    // -layout keeps the printed lines together, and - sends the text to standard output.
    run.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds for the conversion.
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    // The caption and every name must appear somewhere in the extracted text; on failure the full
    // text is printed.
    for (const char* expected :
         {"Edit Issue Templates - 3/15/2024 @ 10:30:00 AM", "Printer jam", "Licence renewal", "Password reset"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
