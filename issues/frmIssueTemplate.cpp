/*
 * Edits one stored issue template in a tabbed record window made of the Issue fields, the
 * Description and Resolution texts, and a Last Edit tab. LoadData refills the lists through
 * InitControls. For a stored row that still exists, readTemplate then copies the record into the
 * controls and keeps its name. SaveData gathers the same fields through collectFields and hands
 * them to StoreRecord. FormContent renders the shown values as padded text, which FormPrint opens
 * in a viewer and FormEmail hands to the mail sender. Each step that can show a box checks a
 * QPointer afterwards and stops once the window is gone.
 */
#include "issues/frmIssueTemplate.h"

#include "common/WaitCursor.h"
#include "issues/IssueControls.h"

#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"
#include "data/RecColl.h"
#include "data/Schema.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "data/ui/clsDBUI.h"
#include "forms/EditModeCtl.h"
#include "forms/RecordControls.h"
#include "forms/RecordFrame.h"
#include "forms/StatisticCtl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

using namespace RecordControls;

// The tab indexes follow the order of addTab in the constructor: Issue 0, Description 1,
// Resolution 2, Last Edit 3.
constexpr int kHelpContext = 1335;
constexpr int kDescriptionTab = 1;
constexpr int kResolutionTab = 2;

} // namespace

frmIssueTemplate::frmIssueTemplate(QWidget* parent)
    : TabbedRecordWindow({QStringLiteral("T"), DB().IssuesTemplatesTable(), Schema::dataFileName(Schema::Table::ITempl),
                          QStringLiteral("_issuetemplate"), &clsDB::Perm_Issues,
                          Schema::dataFileName(Schema::Table::Issues)},
                         parent)
{
    // With delete-on-close a window closed behind a message box is freed, which is why the later
    // steps guard with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    TabCtl = new QTabWidget(this);
    TabCtl->setObjectName(QStringLiteral("TabCtl"));
    auto* tab0 = new QWidget;
    buildIssueTab(tab0);
    TabCtl->addTab(tab0, QStringLiteral("&Issue"));
    txtDesc = IssueControls::textTab(TabCtl, QStringLiteral("&Description"), Schema::Table::ITempl, "desc", "txtDesc",
                                     "cmdDTStamp_Desc", cmdDTStamp_Desc);
    txtResolution = IssueControls::textTab(TabCtl, QStringLiteral("&Resolution"), Schema::Table::ITempl, "resolution",
                                           "txtResolution", "cmdDTStamp_Resolution", cmdDTStamp_Resolution);
    auto* tab3 = new QWidget;
    auto* last = new QVBoxLayout(tab3);
    last->addWidget(LE);
    last->addStretch(1);
    // The caption carries two mnemonics; a screen reader reads the tab's name.
    const int lastEdit = TabCtl->addTab(tab3, QStringLiteral("&Last Edi&t"));
    TabCtl->tabBar()->setAccessibleTabName(lastEdit, QStringLiteral("Last Edit"));

    const RecordFrame::ButtonBar b = RecordFrame::makeButtonBar(
        *this, this, QStringLiteral("Print Preview issue details"), QStringLiteral("Email issue details"), TabCtl,
        cboPS, cmdCatIssueCategory);
    RecordFrame::adoptButtonBar(this, b);
    // Each stamp button inserts its stamp into its own text tab only.
    connect(cmdDTStamp_Desc, &QPushButton::clicked, this, [this] { RecordFrame::insertStamp(txtDesc); });
    connect(cmdDTStamp_Resolution, &QPushButton::clicked, this, [this] { RecordFrame::insertStamp(txtResolution); });
    // Moving to the Description or Resolution tab puts the focus in that tab's text, so typing can
    // start at once. The Issue and Last Edit tabs leave the focus where it is.
    connect(TabCtl, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == kDescriptionTab)
            SysUI().CtlSetFocus(txtDesc);
        else if (tab == kResolutionTab)
            SysUI().CtlSetFocus(txtResolution);
    });

    setWindowTitle(QStringLiteral("Issue Template"));
    HelpContext::set(this, kHelpContext);
    TabCtl->setCurrentIndex(0);
}

frmIssueTemplate::~frmIssueTemplate() = default;

void frmIssueTemplate::buildIssueTab(QWidget* page)
{
    auto* heading = fieldLabel(page, "lblHeading", QStringLiteral("Issue Template"));
    QFont bold = heading->font();
    bold.setBold(true);
    // Only the heading is bold; the other labels keep the page font.
    heading->setFont(bold);
    makeIssueFields(page, this, Schema::Table::ITempl);

    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    int r = 0;
    grid->addWidget(heading, r++, 0, 1, 2);
    // Each row holds a label, a field and an optional side button. Column 1 stretches, so the
    // fields take the spare width.
    const std::tuple<QLabel*, QWidget*, QWidget*> rows[] = {{lblPS, cboPS, cmdCatPS},
                                                            {lblShortDesc, txtShortDesc, nullptr},
                                                            {lblAssigned, cboAssignedTo, nullptr},
                                                            {lblPriority, cboPriority, cmdCatPriority},
                                                            {lblStatus, cboStatus, cmdCatStatus},
                                                            {lblCustom1, txtCust1, cmdCust1Cat},
                                                            {lblCustom2, txtCust2, cmdCust2Cat},
                                                            {lblCat, cboIssueCategory, cmdCatIssueCategory}};
    for (const auto& [label, field, side] : rows) {
        grid->addWidget(label, r, 0);
        // With a side button, the field and the button share one layout in column 1. Without one,
        // the field fills the cell alone.
        if (side)
            grid->addLayout(row(field, side), r++, 1);
        else
            grid->addWidget(field, r++, 1);
    }
    // The stretch row below the last field keeps the rows packed at the top of the page.
    grid->setRowStretch(r, 1);
    // The tab order runs down the rows, with each side button right after its field.
    setTabChain({cboPS, cmdCatPS, txtShortDesc, cboAssignedTo, cboPriority, cmdCatPriority, cboStatus, cmdCatStatus,
                 txtCust1, cmdCust1Cat, txtCust2, cmdCust2Cat, cboIssueCategory, cmdCatIssueCategory});
}

// --- Events ---------------------------------------------------------------------

// --- The contract ---------------------------------------------------------------

void frmIssueTemplate::Init(qint32 rowId, bool editMode)
{
    // The window may be closed behind the box of a read that failed.
    const QPointer<frmIssueTemplate> alive(this);
    RecordForm::Init(rowId, false);
    if (editMode && alive)
        DoEditModeBtn();
}

void frmIssueTemplate::InitControls()
{
    // The typed texts of the two free-text lists outlive the refill.
    const QString custom1 = txtCust1->currentText();
    const QString custom2 = txtCust2->currentText();
    // A list that cannot be read says so in a box, behind which the window
    // may be closed: the fills stop at the first whose list went.
    if (!loadCategories(cboPS, CatType::ProductService, false) || !DBUI().LoadCbo_Users(cboAssignedTo, false, true))
        return;
    // No user is preselected after the fill; a stored template's assignee is set later by
    // readTemplate.
    cboAssignedTo->setCurrentIndex(-1);
    if (!loadCategories(cboPriority, CatType::IssuePriority, false)
        || !loadCategories(cboStatus, CatType::IssueStatus, false)
        || !loadCategories(cboIssueCategory, CatType::IssueCategory, true))
        return;
    // The category list starts on its first entry, while the other lists keep the selection the
    // fill left.
    cboIssueCategory->setCurrentIndex(0);
    if (!loadCategories(txtCust1, CatType::IssueCustom1, false)
        || !loadCategories(txtCust2, CatType::IssueCustom2, false))
        return;
    // Puts back the typed texts kept before the refill, so a refresh does not wipe unsaved custom
    // values.
    txtCust1->setEditText(custom1);
    txtCust2->setEditText(custom2);
    // The base InitControls runs only when every list filled.
    RecordForm::InitControls();
}

// Each read that fails says so in a box (the row another user deleted, a
// table out of reach), behind which the window may be closed: it stops at
// the first read after which it is gone.
void frmIssueTemplate::LoadData()
{
    const WaitCursor busy;
    const QPointer<frmIssueTemplate> alive(this);
    InitControls();
    if (!alive)
        return;
    // Only a stored row (RowID above 0) is read; for any other row only the caption is set.
    if (RowID > 0) {
        SetTagVariant();
        // A row that no longer exists is not read, and the caption is still set if the window
        // lives.
        if (DB().CheckIfRecExists(table().path, table().file, RowID, false))
            readTemplate();
        if (!alive)
            return;
    }
    SetWindowCaption();
}

void frmIssueTemplate::readTemplate()
{
    const QPointer<frmIssueTemplate> alive(this);
    // The collection is keyed by the table path, the row and the record type; _tablename names the
    // file for the read.
    RecColl coll(table().path, RowID, table().rectype);
    coll.set(QStringLiteral("_tablename"), table().file);
    if (readRecord(coll)) {
        auto text = [&coll](const char* field) { return coll.text(QString::fromLatin1(field)); };
        // A stored value that no entry carries leaves the list as filled.
        auto select = [&coll](QComboBox* cbo, const char* field) {
            // QVariant::toInt gives 0 for a missing or non-numeric value, and that 0 is what gets
            // looked up.
            SysUI().cboSelectAtID(cbo, coll.value(QString::fromLatin1(field)).toInt());
        };
        select(cboPS, "psid");
        select(cboAssignedTo, "assignedto");
        select(cboPriority, "priority");
        select(cboStatus, "status");
        select(cboIssueCategory, "issuecat");
        txtShortDesc->setText(text("shortdesc"));
        txtCust1->setEditText(text("custom1"));
        txtCust2->setEditText(text("custom2"));
        txtDesc->setPlainText(text("desc"));
        txtResolution->setPlainText(text("resolution"));
        // The name is trimmed and then used by the caption and FormContent; collectFields never
        // writes it back.
        m_name = text("name").trimmed();
    }
    if (!alive)
        return;
    // UpdateLastEditCtl runs even after a failed readRecord, as long as the window still exists.
    coll.clear();
    UpdateLastEditCtl();
}

void frmIssueTemplate::SetWindowCaption()
{
    // Before any row is read m_name is empty, so the title is just the prefix, " @" and the time.
    setWindowTitle(QStringLiteral("Issue Template: ") + m_name + QStringLiteral(" @") + Sys().CurrTimeAMPM());
}

void frmIssueTemplate::SetUI()
{
    RecordForm::SetUI();
    // The edit label is shown whatever the base SetUI decided.
    lblEdit->setVisible(true);
}

// No field of a template is required and no value is refused.
bool frmIssueTemplate::ValidateData() { return true; }

bool frmIssueTemplate::SaveData()
{
    const WaitCursor busy;
    (void)ValidateData();
    // Without a stored row (RowID below 1) nothing is collected or stored, and the save reports
    // false.
    if (RowID < 1) {
        return false;
    }
    RecColl coll;
    collectFields(coll);
    // The row must still be there (its message shows itself); after a
    // refused save the window stays in edit mode and keeps its mark.
    // The question about another user's change may outlive the window.
    const QPointer<frmIssueTemplate> alive(this);
    const bool saved = StoreRecord(coll);
    if (!alive)
        return false;
    // The tag variant is refreshed only after a save that succeeded; the caption is rebuilt in
    // either case.
    if (saved)
        SetTagVariant();
    SetWindowCaption();
    return saved;
}

void frmIssueTemplate::collectFields(RecColl& coll)
{
    // The field names match those readTemplate reads, so a save followed by a read returns the
    // same values; the name is not among them.
    auto set = [&coll](const char* field, const QVariant& value) { coll.add(QString::fromLatin1(field), value); };
    set("psid", SysUI().cboGetItemID(cboPS));
    set("shortdesc", txtShortDesc->text());
    set("assignedto", SysUI().cboGetItemID(cboAssignedTo));
    set("priority", SysUI().cboGetItemID(cboPriority));
    set("status", SysUI().cboGetItemID(cboStatus));
    set("issuecat", SysUI().cboGetItemID(cboIssueCategory));
    set("custom1", txtCust1->currentText());
    set("custom2", txtCust2->currentText());
    set("desc", IssueControls::storedText(txtDesc));
    set("resolution", IssueControls::storedText(txtResolution));
}

// --- Text output -------------------------------------------------------------------

QString frmIssueTemplate::FormContent()
{
    // Each line is the caption padded to 20 columns, then the value, then the given number of line
    // breaks. A count of 2 leaves a blank line after a group.
    const auto line = [](const QString& caption, const QString& value, int breaks) {
        return Sys().PadSpaces(caption, 20, 2) + value + Sys().CRLF(breaks);
    };
    // The rule is PadChar filling an empty string with dashes out to 80.
    const QString rule = Sys().PadChar(QString(), 80, QStringLiteral("-"), 2);
    QString text = QStringLiteral("ISSUE TEMPLATE: ") + m_name + Sys().CRLF(2);
    text += line(QStringLiteral("Short Description:"), txtShortDesc->text(), 1);
    text += line(QStringLiteral("Product/Service:"), cboPS->currentText(), 2);
    text += line(QStringLiteral("Status:"), cboStatus->currentText(), 1);
    text += line(QStringLiteral("Priority:"), cboPriority->currentText(), 1);
    text += line(QStringLiteral("Assigned To::"), cboAssignedTo->currentText(), 2);
    // The custom fields and the category take their captions from the on-screen labels rather than
    // fixed texts.
    text += line(lblCustom1->text(), txtCust1->currentText(), 1);
    text += line(lblCustom2->text(), txtCust2->currentText(), 2);
    text += line(lblCat->text(), cboIssueCategory->currentText(), 2);
    text += rule + Sys().CRLF(1);
    text += QStringLiteral("Description:") + Sys().CRLF(1) + IssueControls::storedText(txtDesc) + Sys().CRLF(2);
    text += rule + Sys().CRLF(2);
    text += QStringLiteral("Resolution:") + Sys().CRLF(1) + IssueControls::storedText(txtResolution) + Sys().CRLF(2);
    text += rule + Sys().CRLF(2);
    // The last-edit lines come from LE as it was last updated, not from any fresh read.
    text += line(QStringLiteral("Last Modified By:"), LE->ModifiedBy(), 1);
    text += line(QStringLiteral("Last Modified On:"), LE->ModifiedOn(), 1);
    text += line(QStringLiteral("Last Modified At:"), LE->ModifiedAt(), 2);
    return text;
}

QString frmIssueTemplate::FormPrint()
{
    // The viewer is made without a parent and shown modelessly. It gets a copy of the content, and
    // FormPrint returns an empty string.
    auto* viewer = new frmRichEdit;
    viewer->Init(windowTitle(), FormContent());
    viewer->show();
    return QString();
}

QString frmIssueTemplate::FormEmail()
{
    // The sender gets an empty first argument, a placeholder subject asking the user to check the
    // address and enter a subject, and the form text.
    RecordFrame::mailSender()(QString(), QStringLiteral("<<Verify Email Address and Enter Subject>>"), FormContent());
    return QString();
}
