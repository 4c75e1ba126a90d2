/*
 * Edits one saved report definition as a record window with three tabs: the definition (title,
 * type, display columns, criteria and options), the notes, and the last edit. LoadData reads the
 * row, and SetRptGroupColsAndFilters turns its stored definition text into the option controls and
 * the two lists. SaveData validates, then collectFields gathers the title, type, notes and the
 * definition that FormRptDef rebuilds, and StoreRecord writes them. Each list entry carries its
 * column id in item data, and a criterion also carries its operator and value, so a save rebuilds
 * the definition from the lists alone. Calls that may serve events are followed by a QPointer
 * check.
 */
#include "reports/ui/frmReportDef.h"

#include "common/PromptService.h"
#include "common/WaitCursor.h"
#include "common/clsSystem.h"
#include "common/ui/AccessibleNames.h"
#include "common/ui/HelpContext.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/TabChain.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/clsSystemUI.h"
#include "common/ui/frmRichEdit.h"
#include "data/RecColl.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "forms/EditModeCtl.h"
#include "forms/MainWindow.h"
#include "forms/StatisticCtl.h"
#include "reports/RepNumber.h"
#include "reports/clsRepDefParser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Roles of a criterion entry besides its column (Qt::UserRole).
constexpr int kOperRole = Qt::UserRole + 1;
// The value is kept as text: either the text stored in the definition or the decimal text of the
// picked category id. Qt::UserRole holds the column id.
constexpr int kValueRole = Qt::UserRole + 2;

// Only "C" gives "Customers"; every other type, the empty one included, is captioned "Issues".
QString typeCaption(const QString& type)
{
    return type == QLatin1String("C") ? QStringLiteral("Customers") : QStringLiteral("Issues");
}

} // namespace

frmReportDef::frmReportDef(QWidget* parent)
    : RecordWindow<QWidget>(RecordTable{QStringLiteral("REPORTDEF"), DB().ReportTable(), QStringLiteral("bccrep.dbf"),
                                        QStringLiteral("_rptdef"), &clsDB::Perm_Reports, QString()},
                            parent)
{
    setObjectName(QStringLiteral("frmReportDef"));
    setWindowTitle(QStringLiteral("Report Definition"));
    HelpContext::set(this, kHelpContext);
    // By default every picker is run modally through the prompt service; all picker calls in this
    // window go through this member.
    showPicker = [](QDialog& dialog) { Prompts().execDialog(&dialog); };

    // The command buttons must exist before the button bar below is filled and before
    // connectCommands runs.
    makeCommandButtons();
    TabCtl = new QTabWidget(this);
    TabCtl->setObjectName(QStringLiteral("TabCtl"));
    TabCtl->addTab(buildDefinitionTab(), QStringLiteral("&Report Definition"));
    TabCtl->addTab(buildNotesTab(), QStringLiteral("&Notes"));
    // LE, lblEdit and EM are inherited members; they are only placed here, in the Last Edit tab
    // and the top row.
    auto* editTab = new QWidget;
    auto* editLayout = new QVBoxLayout(editTab);
    editLayout->addWidget(LE);
    editLayout->addStretch();
    TabCtl->addTab(editTab, QStringLiteral("Last Edi&t"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblEdit);
    top->addWidget(EM);
    top->addStretch();
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (QPushButton* b : {OKButton, CancelButton, cmdApplyButton, cmdDeleteButton, cmdRefreshButton})
        bar->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TabCtl, 1);
    layout->addLayout(bar);

    // The edit button closes the round: the tab control itself stays in the
    // focus chain behind the last button and hands the focus to its tabs, so
    // a round begun at the edit button would never come back to it.
    setTabChain({TabCtl,         txtRptTitle,       lstColumns,       cmdDisplayCols, cmdDelDispCol, cmdDispColUp,
                 cmdDispColDown, lstFilters,        cmdAddFilter,     cmdDelFilter,   optPortrait,   optLandscape,
                 ckShowRowNum,   ckGroupByFirstCol, cmdDTStamp_Notes, txtNote,        OKButton,      CancelButton,
                 cmdApplyButton, cmdDeleteButton,   cmdRefreshButton, lblEdit});
    // Connecting comes after every widget is built. InitControls then puts the controls into the
    // state of a blank definition.
    connectCommands();
    InitControls();
}

QPushButton* frmReportDef::editButton(const char* name, const QString& caption)
{
    // The button is owned by the window and goes through editable under its object name. Cancel
    // and Refresh are the only command buttons built without it.
    return editable(new QPushButton(caption, this), name);
}

void frmReportDef::makeCommandButtons()
{
    OKButton = editButton("OKButton", QStringLiteral("OK"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    cmdApplyButton = editButton("cmdApply", QStringLiteral("Apply"));
    cmdDeleteButton = editButton("cmdDelete", QStringLiteral("&Delete"));
    cmdRefreshButton = new QPushButton(QStringLiteral("R&efresh"), this);
    cmdRefreshButton->setObjectName(QStringLiteral("cmdRefresh"));
    // The base's own command pointers are aimed at the same buttons, so each button has two names
    // and base code acts on the widgets shown here.
    cmdOK = OKButton;
    cmdApply = cmdApplyButton;
    cmdDelete = cmdDeleteButton;
    cmdRefresh = cmdRefreshButton;
}

QWidget* frmReportDef::buildDefinitionTab()
{
    // The tab page is created without a parent; addTab in the constructor reparents it to the tab
    // control.
    auto* defTab = new QWidget;
    auto* label8 = new QLabel(QStringLiteral("Report Type:"), defTab);
    lblReportType = new QLabel(defTab);
    lblReportType->setObjectName(QStringLiteral("lblReportType"));
    auto* frame2 = new QGroupBox(QStringLiteral("Report Title"), defTab);
    txtRptTitle = editable(new QLineEdit(frame2), "txtRptTitle");
    txtRptTitle->setAccessibleName(QStringLiteral("Report Title"));
    FieldBox::fit(txtRptTitle, Schema::Table::Rep, "title");
    (new QVBoxLayout(frame2))->addWidget(txtRptTitle);

    auto* defLayout = new QVBoxLayout(defTab);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(label8);
    typeRow->addWidget(lblReportType);
    typeRow->addStretch();
    defLayout->addLayout(typeRow);
    defLayout->addWidget(frame2);
    // Stretch factor 1 gives the spare height to the two lists, not to the title or options.
    defLayout->addWidget(buildSelection(defTab), 1);
    defLayout->addWidget(buildOptions(defTab));
    return defTab;
}

QGroupBox* frmReportDef::buildSelection(QWidget* tab)
{
    auto* frame3 = new QGroupBox(QStringLiteral("Data Selection"), tab);
    auto* label4 = new QLabel(QStringLiteral("Display Columns:"), frame3);
    lstColumns = editable(new QListWidget(frame3), "lstColumns");
    AccessibleNames::nameByLabel(lstColumns, label4);
    cmdDisplayCols = editButton("cmdDisplayCols", QStringLiteral("Add"));
    cmdDelDispCol = editButton("cmdDelDispCol", QStringLiteral("Del"));
    cmdDispColUp = editButton("cmdDispColUp", QStringLiteral("Up"));
    cmdDispColDown = editButton("cmdDispColDown", QStringLiteral("Down"));
    auto* label5 = new QLabel(QStringLiteral("Criteria:"), frame3);
    lstFilters = editable(new QListWidget(frame3), "lstFilters");
    AccessibleNames::nameByLabel(lstFilters, label5);
    cmdAddFilter = editButton("cmdAddFilter", QStringLiteral("Add"));
    cmdDelFilter = editButton("cmdDelFilter", QStringLiteral("Del"));
    cmdDisplayCols->setAccessibleName(QStringLiteral("Add display column"));
    cmdDelDispCol->setAccessibleName(QStringLiteral("Delete display column"));
    cmdAddFilter->setAccessibleName(QStringLiteral("Add criterion"));
    cmdDelFilter->setAccessibleName(QStringLiteral("Delete criterion"));
    auto* selection = new QGridLayout(frame3);
    selection->addWidget(label4, 0, 0);
    selection->addWidget(lstColumns, 1, 0);
    auto* colButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdDisplayCols, cmdDelDispCol, cmdDispColUp, cmdDispColDown})
        colButtons->addWidget(b);
    colButtons->addStretch();
    selection->addLayout(colButtons, 1, 1);
    selection->addWidget(label5, 2, 0);
    selection->addWidget(lstFilters, 3, 0);
    auto* filterButtons = new QVBoxLayout;
    filterButtons->addWidget(cmdAddFilter);
    filterButtons->addWidget(cmdDelFilter);
    filterButtons->addStretch();
    selection->addLayout(filterButtons, 3, 1);
    return frame3;
}

QGroupBox* frmReportDef::buildOptions(QWidget* tab)
{
    auto* frame4 = new QGroupBox(QStringLiteral("Options"), tab);
    auto* label1 = new QLabel(QStringLiteral("Printed Page Orientation:"), frame4);
    // The two radio buttons share a parent and are auto-exclusive, so checking one unchecks the
    // other. SetRptGroupColsAndFilters relies on this.
    optPortrait = editable(new QRadioButton(QStringLiteral("Potrait"), frame4), "optOrientation1");
    optLandscape = editable(new QRadioButton(QStringLiteral("Landscape"), frame4), "optOrientation0");
    label1->setBuddy(optPortrait);
    ckShowRowNum = editable(new QCheckBox(QStringLiteral("Show Row Numbers"), frame4), "ckShowRowNum");
    ckGroupByFirstCol = editable(new QCheckBox(QStringLiteral("Suppress repeating values (first column)"), frame4),
                                 "ckGroupByFirstCol");
    auto* options = new QVBoxLayout(frame4);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(label1);
    orientation->addWidget(optPortrait);
    orientation->addWidget(optLandscape);
    orientation->addStretch();
    options->addLayout(orientation);
    options->addWidget(ckShowRowNum);
    options->addWidget(ckGroupByFirstCol);
    return frame4;
}

QWidget* frmReportDef::buildNotesTab()
{
    auto* notesTab = new QWidget;
    cmdDTStamp_Notes = editButton("cmdDTStamp_Notes", QStringLiteral("Date-Time Sta&mp"));
    // The notes editor comes from FieldBox, built for the table's "notes" field.
    txtNote = editable(FieldBox::textBox(notesTab, Schema::Table::Rep, "notes"), "txtNote");
    txtNote->setAccessibleName(QStringLiteral("Notes"));
    auto* notesLayout = new QVBoxLayout(notesTab);
    notesLayout->addWidget(cmdDTStamp_Notes, 0, Qt::AlignLeft);
    notesLayout->addWidget(txtNote, 1);
    return notesTab;
}

void frmReportDef::connectCommands()
{
    connect(OKButton, &QPushButton::clicked, this, &frmReportDef::cmdOK_Click);
    connect(cmdApplyButton, &QPushButton::clicked, this, &frmReportDef::cmdApply_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmReportDef::cmdCancel_Click);
    connect(cmdDeleteButton, &QPushButton::clicked, this, &frmReportDef::cmdDelete_Click);
    // Refresh goes straight to LoadData. LoadData clears the controls first, so unsaved edits are
    // replaced by the stored row.
    connect(cmdRefreshButton, &QPushButton::clicked, this, [this] { LoadData(); });
    connect(cmdDTStamp_Notes, &QPushButton::clicked, this, &frmReportDef::cmdDTStamp_Notes_Click);
    connect(cmdDisplayCols, &QPushButton::clicked, this, &frmReportDef::cmdDisplayCols_Click);
    connect(cmdDelDispCol, &QPushButton::clicked, this, &frmReportDef::cmdDelDispCol_Click);
    connect(cmdDispColUp, &QPushButton::clicked, this, &frmReportDef::cmdDispColUp_Click);
    connect(cmdDispColDown, &QPushButton::clicked, this, &frmReportDef::cmdDispColDown_Click);
    connect(cmdAddFilter, &QPushButton::clicked, this, &frmReportDef::cmdAddFilter_Click);
    connect(cmdDelFilter, &QPushButton::clicked, this, &frmReportDef::cmdDelFilter_Click);
    // Index 1 is the Notes tab, the second added in the constructor. Choosing it puts the cursor
    // in the notes editor.
    connect(TabCtl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && txtNote->isVisible())
            txtNote->setFocus();
    });
}

void frmReportDef::SetTagVariant() { setObjectTag(this, WindowTag()); }

void frmReportDef::Init(qint32 RowID_, bool EditMode)
{
    // The caption shows the type given by SetRptType. For a stored row, LoadData later replaces it
    // with the row's own type.
    lblReportType->setText(typeCaption(RptType));
    RecordForm::Init(RowID_, EditMode);
}

void frmReportDef::InitControls()
{
    // These are the defaults of a new definition: empty title, notes and lists, row numbers shown,
    // landscape pages, and no suppression of repeated values.
    txtRptTitle->clear();
    txtNote->clear();
    lstColumns->clear();
    lstFilters->clear();
    ckGroupByFirstCol->setChecked(false);
    ckShowRowNum->setChecked(true);
    optLandscape->setChecked(true);
    RecordForm::InitControls();
}

// Each read that fails says so in a box (the row another user deleted, a
// table out of reach), behind which the window may be closed: it stops at
// the first read after which it is gone.
void frmReportDef::LoadData()
{
    const WaitCursor busy;
    const QPointer<frmReportDef> alive(this);
    // The controls are cleared first, so a read that fails leaves them blank rather than showing
    // the previous row.
    InitControls();
    if (!alive)
        return;
    // Only a positive RowID is read. A new definition gets just the caption, which reads "New"
    // while the title is blank.
    if (RowID > 0) {
        SetTagVariant();
        const bool stored = DB().CheckIfRecExists(DB().ReportTable(), table().file, RowID, false);
        if (!alive)
            return;
        if (stored) {
            RecColl coll(DB().ReportTable(), RowID, table().rectype);
            coll.set(QStringLiteral("_tablename"), table().file);
            // If the read fails, the controls stay blank, but the last-edit control is still
            // updated below.
            if (readRecord(coll)) {
                txtRptTitle->setText(coll.text(QStringLiteral("title")));
                // RptType is taken from the row before the definition is parsed, so both the
                // caption and later pickers use the stored type.
                RptType = coll.text(QStringLiteral("type"));
                lblReportType->setText(typeCaption(RptType));
                // False means the window went away while the criteria's names were read, so
                // nothing more may be touched.
                if (!SetRptGroupColsAndFilters(coll.text(QStringLiteral("def"))))
                    return;
                txtNote->setPlainText(coll.text(QStringLiteral("notes")));
            }
            if (!alive)
                return;
            coll.clear();
            UpdateLastEditCtl();
            if (!alive)
                return;
        }
    }
    // The caption is built from the title just loaded, or from a blank title when nothing was
    // read.
    SetWindowCaption();
}

void frmReportDef::SetUI()
{
    RecordForm::SetUI();
    // A RowID of 0 already counts as stored here, whereas LoadData reads only positive ids. For
    // any unstored id, Refresh and Delete are forced off after the base has set the buttons.
    const bool stored = RowID >= 0;
    lblEdit->setVisible(stored);
    if (!stored) {
        cmdRefreshButton->setEnabled(false);
        cmdDeleteButton->setEnabled(false);
    }
}

void frmReportDef::SetWindowCaption()
{
    const QString title = txtRptTitle->text().trimmed();
    // The trimmed title only decides between "New" and the title. The shown part is always the
    // untrimmed first 15 characters plus "...". For example, "Sales" gives "Report Definition:
    // Sales... @" and the time, and "   " gives "New".
    const QString name = title.isEmpty() ? QStringLiteral("New") : txtRptTitle->text().left(15) + QStringLiteral("...");
    setWindowTitle(QStringLiteral("Report Definition: ") + name + QStringLiteral(" @") + Sys().CurrTimeAMPM());
}

void frmReportDef::addFilterEntry(qint32 colId, const QString& oper, const QString& value, const QString& text)
{
    // Passing the list as the item's parent appends the entry and gives the list ownership of it.
    auto* item = new QListWidgetItem(text, lstFilters);
    item->setData(Qt::UserRole, colId);
    item->setData(kOperRole, oper);
    item->setData(kValueRole, value);
}

bool frmReportDef::SetRptGroupColsAndFilters(const QString& text)
{
    clsRepDefParser parser;
    parser.InitFromRptDef(text);
    ckGroupByFirstCol->setChecked(parser.GroupByFirstCol);
    ckShowRowNum->setChecked(parser.ShowRowNum);
    // InitControls left Landscape checked, so Portrait is checked first. Exclusivity then leaves
    // exactly one button checked: Landscape only when the definition asks for it.
    optPortrait->setChecked(true);
    if (parser.Landscape)
        optLandscape->setChecked(true);
    // Display columns are listed in their stored order, each with its column id. FormRptDef writes
    // them back in list order.
    for (const clsRepDispCol& col : parser.DispCols) {
        auto* item = new QListWidgetItem(col.name, lstColumns);
        item->setData(Qt::UserRole, col.ColID);
    }
    // The report run's own test of a value: a criterion that it applies
    // ("1004.0" as well) is shown, and saved again as it was stored.
    // The names are read as the criteria go; a read that fails says so in a
    // box, behind which the window may be closed.
    const QPointer<frmReportDef> alive(this);
    for (const clsRepFilter& filter : parser.Filters) {
        const std::optional<qint32> valueId = repIdentifier(filter.Value);
        // A criterion whose value yields no identifier is not listed. Because FormRptDef rebuilds
        // only from the lists, the next save drops it from the definition.
        if (!valueId)
            continue;
        const QString desc = DB().GetCategoryDesc(*valueId, nullptr);
        if (!alive)
            return false;
        const QString column = DB().RptColumnName(filter.ColId);
        if (!alive)
            return false;
        // The stored value text, not the parsed id, goes with the entry. The shown text is built
        // from the column name and the category description.
        addFilterEntry(filter.ColId, filter.Oper, filter.Value, FilterDisplayText(column, filter.Oper, desc, *valueId));
    }
    return true;
}

QString frmReportDef::FormRptDef() const
{
    clsRepDefParser parser;
    // The parser takes the options in the order grouping, landscape, row numbers. This differs
    // from the order of the check boxes on screen.
    parser.Init(ckGroupByFirstCol->isChecked(), optLandscape->isChecked(), ckShowRowNum->isChecked());
    // Columns go in list order. For example, entries with ids 5 then 2 are written as 5, 2, which
    // is why Up and Down change the report.
    for (int i = 0; i < lstColumns->count(); ++i)
        parser.AddDisplayColumn(lstColumns->item(i)->data(Qt::UserRole).toInt());
    for (int i = 0; i < lstFilters->count(); ++i) {
        const QListWidgetItem* item = lstFilters->item(i);
        parser.AddFilter(item->data(Qt::UserRole).toInt(), item->data(kOperRole).toString(),
                         item->data(kValueRole).toString());
    }
    return parser.GetRptDefBuffer();
}

bool frmReportDef::ValidateData()
{
    QString faults;
    // Every fault is collected before the box appears, so a blank title and an empty column list
    // are reported together, each followed by two line breaks.
    if (txtRptTitle->text().trimmed().isEmpty())
        faults += QStringLiteral("  - REPORT TITLE must be entered.") + Sys().CRLF(2);
    if (lstColumns->count() == 0)
        faults += QStringLiteral("  - Please select at least one column to display.") + Sys().CRLF(2);
    if (faults.isEmpty())
        return true;
    Sys().ShowMsg(QStringLiteral("Please correct the following data entry fields:") + Sys().CRLF(2) + faults,
                  MsgIcon::Critical, MsgHelp::None);
    return false;
}

void frmReportDef::notifyList()
{
    // Without a main window the report list is not told.
    if (auto* main = mainWindow())
        main->NotifyReportList(RowID);
}

bool frmReportDef::SaveData()
{
    const WaitCursor busy;
    // Validation comes first, so a rejected entry is reported before anything is read from the
    // table.
    if (!ValidateData()) {
        return false;
    }
    // A stored row that no longer exists is not written again. The save fails and the window stays
    // in edit mode.
    if (RowID >= 1 && !DB().CheckIfRecExists(DB().ReportTable(), table().file, RowID, false)) {
        return false;
    }
    RecColl coll(DB().ReportTable(), RowID, table().rectype);
    coll.set(QStringLiteral("_tablename"), table().file);
    collectFields(coll);
    // StoreRecord keeps the under-edit mark after a failed save, as the
    // window stays in edit mode. Its question about another user's change
    // may outlive the window.
    const QPointer<frmReportDef> alive(this);
    const bool saved = StoreRecord(coll);
    if (!alive)
        return false;
    // The caption follows the saved title even when StoreRecord failed.
    SetWindowCaption();
    // The report list fills again, serving events meanwhile.
    notifyList();
    // The alive check is repeated because notifyList may have served an event that closed the
    // window. A closed window reports failure even after a good save.
    return saved && alive;
}

void frmReportDef::collectFields(RecColl& coll)
{
    coll.set(QStringLiteral("title"), txtRptTitle->text());
    coll.set(QStringLiteral("type"), RptType);
    // The stored definition is always rebuilt from the current controls; the text that was read is
    // not reused.
    coll.set(QStringLiteral("def"), FormRptDef());
    coll.set(QStringLiteral("notes"), txtNote->toPlainText());
}

QString frmReportDef::fieldCaption(const QString& field) const
{
    if (field == QLatin1String("title"))
        return QStringLiteral("Report Title");
    if (field == QLatin1String("type"))
        return QStringLiteral("Report Type");
    if (field == QLatin1String("def"))
        return QStringLiteral("Report Definition");
    // Notes and any other field get no caption.
    return QString();
}

QString frmReportDef::FormPrint()
{
    // The preview deletes itself when closed and lives apart from this window. Its content is
    // FormContent, which is empty for this window.
    auto* preview = new frmRichEdit;
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->Init(windowTitle(), FormContent());
    preview->show();
    return QString();
}

void frmReportDef::cmdOK_Click() { SaveAndClose(); }

// The result of the save is not used; the window stays open either way.
void frmReportDef::cmdApply_Click() { (void)SaveAndStay(); }

void frmReportDef::cmdCancel_Click() { CloseWindow(); }

void frmReportDef::cmdDelete_Click()
{
    const QString question = QStringLiteral("Are you sure you want to *DELETE*  '") + windowTitle()
        + QStringLiteral("'?");
    // A Yes that comes after the window was closed deletes nothing.
    const QPointer<frmReportDef> alive(this);
    // Only Yes goes on; No, Cancel and a closed window all return. The third button is made the
    // default.
    if (MsgBox(question, MsgStyle::YesNoCancel | MsgStyle::Question | MsgStyle::DefaultButton3,
               QStringLiteral("DELETE Confirmation"))
            != MsgAnswer::Yes
        || !alive)
        return;
    // A failed delete leaves the window open as it was.
    if (!DB().DeleteRecord(RowID, DB().ReportTable()))
        return;
    // The report list fills again, serving events meanwhile.
    notifyList();
    if (!alive)
        return;
    // The window is put into view mode before it closes.
    EM->ViewMode();
    CloseWindow();
}

void frmReportDef::cmdDTStamp_Notes_Click()
{
    // The stamp is inserted at the cursor in the form "<date time> by <login>".
    txtNote->insertPlainText(Sys().CurrDateTimeShort() + QStringLiteral(" by ") + DB().LoginName());
    txtNote->setFocus();
}

// The pickers belong to the main window, not to this one: this window may be
// closed while one is open, and must not take the picker with it.
void frmReportDef::cmdDisplayCols_Click()
{
    // The picker lives on the stack, so it is destroyed when this handler returns, whichever way
    // it returns.
    frmRptDisplayColumns picker(WindowRegistry::current().mainForm());
    // The catalogue's read may fail in a box, behind which this window may
    // be closed.
    const QPointer<frmReportDef> alive(this);
    if (!picker.Init(RptType) || !alive)
        return;
    // This runs before the picker is shown, against both lists.
    SysUI().LB2LBRemoveItems(lstColumns, picker.lstRptCols);
    showPicker(picker);
    if (!alive)
        return;
    // Only the selected columns are appended, in the picker's order and after the existing
    // entries. For example, if A, B and C are listed and A and C are selected, A then C are
    // appended.
    if (picker.OKPressed) {
        for (int i = 0; i < picker.lstRptCols->count(); ++i) {
            const QListWidgetItem* chosen = picker.lstRptCols->item(i);
            if (!chosen->isSelected())
                continue;
            auto* item = new QListWidgetItem(chosen->text(), lstColumns);
            item->setData(Qt::UserRole, chosen->data(Qt::UserRole));
        }
    }
    lstColumns->setFocus();
}

void frmReportDef::cmdDelDispCol_Click()
{
    // Without a selection a box says so, behind which the window may close.
    const QPointer<frmReportDef> alive(this);
    SysUI().LBRemoveCurSelected(lstColumns);
    if (alive)
        lstColumns->setFocus();
}

void frmReportDef::cmdDispColUp_Click()
{
    const int at = lstColumns->currentRow();
    // A column moves only when the current row is also selected and is not the first. For example,
    // a current row of 2 swaps with 1, and the current row becomes 1.
    if (at > 0 && lstColumns->item(at)->isSelected()) {
        SysUI().LBSwapItems(lstColumns, at, at - 1);
        lstColumns->setCurrentRow(at - 1);
    }
    lstColumns->setFocus();
}

void frmReportDef::cmdDispColDown_Click()
{
    const int at = lstColumns->currentRow();
    // The last row, or a current row of -1, is left in place.
    if (at >= 0 && at + 1 < lstColumns->count() && lstColumns->item(at)->isSelected()) {
        SysUI().LBSwapItems(lstColumns, at, at + 1);
        lstColumns->setCurrentRow(at + 1);
    }
    lstColumns->setFocus();
}

void frmReportDef::cmdAddFilter_Click()
{
    frmRptFilterColumns picker(WindowRegistry::current().mainForm());
    const QPointer<frmReportDef> alive(this);
    if (!picker.Init(RptType) || !alive)
        return;
    // Each column that already has a criterion is removed from the picker's choice, so a column
    // can never get two criteria.
    for (int i = 0; i < lstFilters->count(); ++i)
        picker.RemoveColumn(lstFilters->item(i)->data(Qt::UserRole).toInt());
    showPicker(picker);
    if (!alive)
        return;
    if (picker.OKPressed)
        addFilterEntry(picker.SelColID, picker.SelOper, QString::number(picker.SelValueID),
                       FilterDisplayText(picker.SelColText, picker.SelOper, picker.SelValueText, picker.SelValueID));
    lstFilters->setFocus();
}

void frmReportDef::cmdDelFilter_Click()
{
    const QPointer<frmReportDef> alive(this);
    SysUI().LBRemoveCurSelected(lstFilters);
    if (alive)
        lstFilters->setFocus();
}
