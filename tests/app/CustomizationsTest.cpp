/*
 * Drives the Customizations dialog (frmPreferences), both directly and through
 * m_main.Customizations(). Its grid pairs each built-in field name with an editable custom name
 * and is loaded from and written to the parameter table. The tests cover OK, Apply, Reset, Cancel,
 * switching windows in cboWindow and the customer-name option. m_dialogs.then queues a callback
 * that runs against the dialog once it is shown, and m_prompts scripts and records message boxes.
 * The helpers find rows by built-in name and type the way a user does, through the cell editor.
 */
#include "AdminFixture.h"

#include "app/frmPreferences.h"
#include "common/ui/ObjectTag.h"
#include "forms/clsCustomLabels.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// This assumes the dialog is a frmPreferences; the static_cast does no check.
frmPreferences& prefs(QDialog& d) { return static_cast<frmPreferences&>(d); }

int rowOf(const frmPreferences& p, const QString& builtIn)
{
    for (int r = 0; r < p.grdCustom->rowCount(); ++r) {
        // Default-name cells carry two leading spaces, so "City" matches the cell "  City".
        if (p.grdCustom->item(r, 0)->text() == QStringLiteral("  ") + builtIn)
            return r;
    }
    // -1 means no row has that built-in name.
    return -1;
}

// Types a name into the custom cell of a field as a user does, through the
// cell's editor.
void typeName(frmPreferences& p, const QString& builtIn, const QString& name)
{
    const int row = rowOf(p, builtIn);
    // A failed ASSERT here returns only from this helper; the calling callback continues.
    ASSERT_GE(row, 0) << builtIn.toStdString();
    QTableWidgetItem* cell = p.grdCustom->item(row, 1);
    p.grdCustom->setCurrentItem(cell);
    // editItem opens the cell's line editor, which is then found as the grid's only QLineEdit
    // child.
    p.grdCustom->editItem(cell);
    auto* box = p.grdCustom->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    box->setText(name);
    // Return commits the editor's text to the cell, and processEvents lets the editor close before
    // the cell is read back.
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(cell->text(), name);
}

QStringList column(const frmPreferences& p, int col)
{
    QStringList texts;
    // Every row must have an item in col, or item() is null here.
    for (int r = 0; r < p.grdCustom->rowCount(); ++r)
        texts.append(p.grdCustom->item(r, col)->text());
    return texts;
}

class CustomizationsTest : public AdminFixture {
protected:
    static QString param(const char* key) { return DB().GetParamValue(QString::fromLatin1(key)); }
    static void setParam(const char* key, const char* value)
    {
        ASSERT_TRUE(DB().SetParamValue(QString::fromLatin1(key), QString::fromLatin1(value)));
    }
    // Every label key of a table file that has a row in the parameters.
    static int storedKeys(const char* tableFile)
    {
        int n = 0;
        for (const QString& field : CustomLabels().FieldNames(QString::fromLatin1(tableFile))) {
            // The parameter name is upper-cased before the check, and RecordExists returns -1 when
            // no row matches.
            if (DB().RecordExists(1, DB().MakeCustomFieldParamName(QString::fromLatin1(tableFile), field).toUpper(),
                                  DB().ParamTable(), QStringLiteral("sid"), QStringLiteral("sid"))
                != -1)
                ++n;
        }
        return n;
    }
};

// Checks the dialog on opening: three windows, twenty rows for the customer window, the stored
// "ZIP", and row 0's key role holding its parameter key.
TEST_F(CustomizationsTest, OpensOnTheCustomerWindowWithItsTwentyFieldsAndTheirStoredNames)
{
    setParam("bcccust.dbf_postalcode", "ZIP");
    frmPreferences p;
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Customizations"));
    EXPECT_EQ(p.cboWindow->currentText(), QStringLiteral("Customer Window"));
    EXPECT_EQ(p.cboWindow->count(), 3);
    EXPECT_EQ(p.grdCustom->horizontalHeaderItem(0)->text(), QStringLiteral("Customer Window Default Names"));
    EXPECT_EQ(p.grdCustom->horizontalHeaderItem(1)->text(), QStringLiteral("Custom Display Name"));
    ASSERT_EQ(p.grdCustom->rowCount(), 20);
    EXPECT_EQ(column(p, 0).first(), QStringLiteral("  Customer Number"));
    EXPECT_EQ(column(p, 0).last(), QStringLiteral("  Custom 2"));
    EXPECT_EQ(p.grdCustom->item(rowOf(p, QStringLiteral("Postal Code")), 1)->text(), QStringLiteral("ZIP"));
    EXPECT_EQ(p.grdCustom->item(0, 0)->data(frmPreferences::kKeyRole).toString(), QStringLiteral("bcccust.dbf_custno"));
    // Only the custom names can be edited; the headings are the header.
    for (int r = 0; r < p.grdCustom->rowCount(); ++r) {
        EXPECT_FALSE(p.grdCustom->item(r, 0)->flags() & Qt::ItemIsEditable) << r;
        EXPECT_TRUE(p.grdCustom->item(r, 1)->flags() & Qt::ItemIsEditable) << r;
    }
    EXPECT_EQ(p.cmdReset->toolTip(), QStringLiteral("Use Default Names for this window"));
    EXPECT_EQ(p.optCustName[0]->text(), QStringLiteral("Company (Last Name, First Name)"));
    EXPECT_EQ(p.optCustName[1]->text(), QStringLiteral("Last Name, First Name"));
}

TEST_F(CustomizationsTest, OkStoresTheNamesAndWindowsOpenedAfterwardsShowThem)
{
    // The callback is queued before Customizations() opens the dialog and runs while the dialog is
    // shown.
    m_dialogs.then([](QDialog& d) {
        typeName(prefs(d), QStringLiteral("Custom 1"), QStringLiteral("Region"));
        prefs(d).OKButton->click();
    });
    m_main.Customizations();
    EXPECT_EQ(param("BCCCUST.DBF_CUSTOM1"), QStringLiteral("Region"));
    // The name-display choice is written as "0" even though the option was never touched.
    EXPECT_EQ(param("CUSTOMERNAME_DISPLAY"), QStringLiteral("0"));
    // Every field row of the window is written, changed or not.
    EXPECT_EQ(storedKeys("bcccust.dbf"), 20);
    // OK writes only the window on show, so the issue window has no rows stored.
    EXPECT_EQ(storedKeys("bccissues.dbf"), 0);
    QWidget form;
    auto* label = new QLabel(QStringLiteral("Custom 1:"), &form);
    setObjectTag(label, QStringLiteral("custom1"));
    // A form labelled after OK picks up the new name.
    CustomLabels().SetLabels(&form, QStringLiteral("bcccust.dbf"));
    EXPECT_EQ(label->text(), QStringLiteral("Region:"));
}

// A name still being typed into its cell is stored by OK and Apply however
// they are pressed, also by an assistive tool, which moves no focus.
TEST_F(CustomizationsTest, ANameStillBeingTypedIsStoredByOkAndApplyPressedAnyWay)
{
    const struct {
        const char* what;
        // A pointer to member lets one callback press either button of the dialog under test.
        QPushButton* frmPreferences::*button;
        bool byTool;
        const char* name;
    } cases[] = {
        {"Apply clicked", &frmPreferences::cmdApply, false, "Region"},
        {"Apply pressed by an assistive tool", &frmPreferences::cmdApply, true, "Area"},
        {"OK pressed by an assistive tool", &frmPreferences::OKButton, true, "Zone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dialogs.then([&c](QDialog& d) {
            frmPreferences& p = prefs(d);
            QTableWidgetItem* cell = p.grdCustom->item(rowOf(p, QStringLiteral("Custom 1")), 1);
            p.grdCustom->setCurrentItem(cell);
            p.grdCustom->editItem(cell);
            auto* box = p.grdCustom->findChild<QLineEdit*>();
            ASSERT_NE(box, nullptr);
            box->setText(QString::fromLatin1(c.name));
            // Nothing commits the editor before the press, so the button itself must store the
            // pending text.
            QPushButton* button = p.*c.button;
            if (c.byTool) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
                ASSERT_TRUE(face && face->actionInterface());
                // An accessible press moves no focus, so the editor's focus-out never fires before
                // the button acts.
                face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QTest::qWait(300); // the press comes as an animated click
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // Apply leaves the dialog open and OK closes it; Cancel is needed only in the first
            // case so that Customizations() returns.
            if (p.isVisible())
                p.CancelButton->click();
        });
        m_main.Customizations();
        // Read after the dialog closes; Cancel after Apply must not undo what Apply stored.
        EXPECT_EQ(param("BCCCUST.DBF_CUSTOM1"), QString::fromLatin1(c.name));
    }
}

// Reset empties all 20 custom cells only on screen. After Cancel, just the one stored row (city)
// remains. After Apply, all 20 rows are written empty and the issue window's name is untouched.
// Neither path prompts.
TEST_F(CustomizationsTest, ResetThenCancelStoresNothingAndResetThenApplyEmptiesOnlyThatWindow)
{
    setParam("bcccust.dbf_city", "Town");
    setParam("bccissues.dbf_custom1", "Ticket Ref");
    m_dialogs.then([](QDialog& d) {
        prefs(d).cmdReset->click();
        // QStringList(20, QString()) is twenty empty strings, one for each customer row.
        EXPECT_EQ(column(prefs(d), 1), QStringList(20, QString()));
        prefs(d).CancelButton->click();
    });
    m_main.Customizations();
    EXPECT_EQ(param("bcccust.dbf_city"), QStringLiteral("Town"));
    EXPECT_EQ(storedKeys("bcccust.dbf"), 1);

    m_dialogs.then([](QDialog& d) {
        prefs(d).cmdReset->click();
        prefs(d).cmdApply->click();
        prefs(d).CancelButton->click();
    });
    m_main.Customizations();
    EXPECT_EQ(param("bcccust.dbf_city"), QString());
    EXPECT_EQ(storedKeys("bcccust.dbf"), 20);
    EXPECT_EQ(param("bccissues.dbf_custom1"), QStringLiteral("Ticket Ref"));
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(CustomizationsTest, SwitchingWindowsAfterAnEditAsksAndYesStoresThePreviousWindowsNames)
{
    // The same script runs twice: "No" leaves city unstored, "Yes" stores "Town" before the
    // switch.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        // Clearing per pass makes the prompt count below belong to this pass alone.
        m_prompts.clear();
        m_prompts.button(answer);
        m_dialogs.then([](QDialog& d) {
            frmPreferences& p = prefs(d);
            typeName(p, QStringLiteral("City"), QStringLiteral("Town"));
            // Index 2 is the issue window with three rows, and the pending City edit triggers the
            // one question.
            p.cboWindow->setCurrentIndex(2);
            EXPECT_EQ(p.grdCustom->rowCount(), 3);
            EXPECT_EQ(p.grdCustom->horizontalHeaderItem(0)->text(), QStringLiteral("Issue Window Default Names"));
            EXPECT_EQ(column(p, 0),
                      (QStringList{QStringLiteral("  Category"), QStringLiteral("  Custom 1"),
                                   QStringLiteral("  Custom 2")}));
            // No edit since: the next switch asks nothing.
            p.cboWindow->setCurrentIndex(1);
            // Index 1 shows nine rows; no question is asked because nothing was edited after the
            // last switch.
            EXPECT_EQ(p.grdCustom->rowCount(), 9);
            p.CancelButton->click();
        });
        m_main.Customizations();
        ASSERT_EQ(m_prompts.shown().size(), 1);
        EXPECT_EQ(m_prompts.last().text, QStringLiteral("Do you want to save changes for this window?"));
        EXPECT_EQ(m_prompts.last().title, QStringLiteral("Save Changes?"));
        EXPECT_EQ(m_prompts.last().style, MsgStyle::YesNo | MsgStyle::Question);
        // The Cancel at the end does not undo what "Yes" stored at the switch.
        EXPECT_EQ(param("bcccust.dbf_city"), answer == MsgAnswer::Yes ? QStringLiteral("Town") : QString());
    }
}

// The stored lastname name "Surname" appears in option 1. With the parameter unset, option 0
// starts checked. Choosing option 1 with OK stores "1", and a new dialog starts with it checked.
TEST_F(CustomizationsTest, CustomerNameChoiceFollowsTheParameterAndItsDisplayNames)
{
    setParam("bcccust.dbf_lastname", "Surname");
    {
        frmPreferences p;
        EXPECT_TRUE(p.optCustName[0]->isChecked());
        EXPECT_EQ(p.optCustName[1]->text(), QStringLiteral("Surname, First Name"));
    }
    m_dialogs.then([](QDialog& d) {
        prefs(d).optCustName[1]->setChecked(true);
        prefs(d).OKButton->click();
    });
    m_main.Customizations();
    EXPECT_EQ(param("CUSTOMERNAME_DISPLAY"), QStringLiteral("1"));
    frmPreferences p;
    EXPECT_TRUE(p.optCustName[1]->isChecked());
}

// A name typed with "&" shows as typed in the name options: no letter after
// it is underlined as an Alt key.
TEST_F(CustomizationsTest, NameOptionsShowANameWithAnAmpersandAsTyped)
{
    setParam("bcccust.dbf_company", "R&D");
    setParam("bcccust.dbf_lastname", "Q&&A");
    frmPreferences p;
    // The accessible name shows each ampersand as typed, and an empty mnemonic() means no letter
    // gets an Alt key.
    const QString shown[] = {QStringLiteral("R&D (Q&&A, First Name)"), QStringLiteral("Q&&A, First Name")};
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(p.optCustName[i]);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), shown[i]);
        EXPECT_TRUE(QKeySequence::mnemonic(p.optCustName[i]->text()).isEmpty()) << i;
    }
}

// The list-management menu text takes the new category name as soon as OK is pressed.
TEST_F(CustomizationsTest, NewNamesShowInTheListManagementEntriesAtOnce)
{
    m_dialogs.then([](QDialog& d) {
        typeName(prefs(d), QStringLiteral("Category"), QStringLiteral("Segment"));
        prefs(d).OKButton->click();
    });
    m_main.Customizations();
    EXPECT_EQ(m_main.findChild<QAction*>(QStringLiteral("mnuViewLMCustCat"))->text(),
              QStringLiteral("Customer Segment..."));
}

// For a clerk, no dialog opens and exactly one refusal message is shown.
TEST_F(CustomizationsTest, WithoutAdministrationOnlyTheRefusal)
{
    reopenAsClerk();
    m_prompts.clear();
    m_main.Customizations();
    EXPECT_TRUE(m_dialogs.captions.isEmpty());
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.last().text.startsWith(QLatin1String("Sorry, you are not permitted")));
}

} // namespace
