/*
 * Builds the fields that the issue and template windows share and the helpers they use for user
 * lists, category lists, text tabs and stored text. makeIssueFields makes each label, list and
 * "..." button on the page and links each label to its field. It connects the pick-list buttons to
 * editCategoryList and the custom buttons to RecordFrame::editQuickList. editCategoryList runs the
 * list editor, then refills the list and selects the remembered entry again. The QPointer guard
 * covers the case where the list was deleted while the editor ran.
 */
#include "issues/IssueControls.h"

#include "common/ui/clsSystemUI.h"
#include "data/clsDB.h"
#include "data/ui/FieldBox.h"
#include "forms/RecordControls.h"
#include "forms/RecordFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace IssueControls {

void IssueFields::makeIssueFields(QWidget* page, QObject* window, Schema::Table table)
{
    using namespace RecordControls;
    lblPS = fieldLabel(page, "Label1", QStringLiteral("Product/Service:"));
    cboPS = editable(new QComboBox(page), "cboPS");
    cmdCatPS = listButton(page, "cmdCatPS", QStringLiteral("products/services"));
    lblShortDesc = fieldLabel(page, "lblShortDesc", QStringLiteral("Short Description:"));
    txtShortDesc = editable(new QLineEdit(page), "txtShortDesc");
    FieldBox::fit(txtShortDesc, table, "shortdesc");
    lblAssigned = fieldLabel(page, "lblAssigned", QStringLiteral("Assigned To:"));
    cboAssignedTo = editable(new QComboBox(page), "cboAssignedTo");
    lblPriority = fieldLabel(page, "lblPriority", QStringLiteral("Priority:"));
    cboPriority = editable(new QComboBox(page), "cboPriority");
    cmdCatPriority = listButton(page, "cmdCatPriority", QStringLiteral("priorities"));
    lblStatus = fieldLabel(page, "lblStatus", QStringLiteral("Status:"));
    cboStatus = editable(new QComboBox(page), "cboStatus");
    cmdCatStatus = listButton(page, "cmdCatStatus", QStringLiteral("statuses"));
    lblCat = fieldLabel(page, "lblCat", QStringLiteral("Category:"), QStringLiteral("issuecat"));
    cboIssueCategory = editable(new QComboBox(page), "cboIssueCategory");
    cmdCatIssueCategory = listButton(page, "cmdCatIssueCategory", QStringLiteral("issue categories"));
    // customField fills the label, quick list and button of custom field 1 through the pointers;
    // the second call does the same for field 2.
    customField(page, table, 1, &lblCustom1, &txtCust1, &cmdCust1Cat);
    customField(page, table, 2, &lblCustom2, &txtCust2, &cmdCust2Cat);

    // This must follow the customField calls, which set lblCustom1 and txtCust1; a label's
    // mnemonic then moves the focus to its field.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {lblPS, cboPS},         {lblShortDesc, txtShortDesc}, {lblAssigned, cboAssignedTo}, {lblPriority, cboPriority},
        {lblStatus, cboStatus}, {lblCat, cboIssueCategory},   {lblCustom1, txtCust1},       {lblCustom2, txtCust2}};
    for (const auto& [label, field] : buddies)
        label->setBuddy(field);

    // Each button's lambda captures its own list by value, and listType maps that list back to its
    // category type.
    for (const auto& [b, cbo] :
         {std::pair{cmdCatPS, cboPS}, std::pair{cmdCatPriority, cboPriority}, std::pair{cmdCatStatus, cboStatus},
          std::pair{cmdCatIssueCategory, cboIssueCategory}}) {
        // With `window` as the context object, Qt drops the connection when the window is
        // destroyed.
        QObject::connect(b, &QPushButton::clicked, window,
                         [this, list = cbo] { editCategoryList(list, listType(list)); });
    }
    QObject::connect(cmdCust1Cat, &QPushButton::clicked, window,
                     [this] { RecordFrame::editQuickList(txtCust1, CatType::IssueCustom1); });
    QObject::connect(cmdCust2Cat, &QPushButton::clicked, window,
                     [this] { RecordFrame::editQuickList(txtCust2, CatType::IssueCustom2); });
}

CatType::Kind IssueFields::listType(const QComboBox* cbo) const
{
    using namespace CatType;
    // Any list other than the first three gives IssueCategory; for example, cboStatus gives
    // IssueStatus.
    return cbo == cboPS      ? ProductService
        : cbo == cboStatus   ? IssueStatus
        : cbo == cboPriority ? IssuePriority
                             : IssueCategory;
}

void selectUser(QComboBox* cbo, qint32 userId)
{
    // Only an identifier of 1 or more that is not already listed is looked up; if no user row has
    // it, nothing is added.
    if (userId >= 1 && cbo->findData(userId) < 0) {
        if (const auto rows = DB().userRows(false)) {
            for (const DbListRow& row : *rows) {
                if (row.id == userId) {
                    // The user is added at the end with the user's text and identifier, so the
                    // selection below can find it.
                    cbo->addItem(row.text, row.id);
                    break;
                }
            }
        }
    }
    SysUI().cboSelectAtID(cbo, userId);
}

void editCategoryList(QComboBox* cbo, CatType::Kind type)
{
    // Read before the editor runs, because the refill below replaces the entries and their
    // selection.
    const qint32 selected = SysUI().cboGetItemID(cbo);
    // The editor lets other events run and the list's window may be closed meanwhile; the QPointer
    // is then null and nothing is touched.
    const QPointer<QComboBox> alive(cbo);
    RecordFrame::listEditor()(type);
    if (!alive)
        return;
    // The third argument is true only for issue categories, which have a blank first entry. If the
    // reload fails, the selection and focus are left as they are.
    if (!RecordControls::loadCategories(cbo, type, type == CatType::IssueCategory))
        return;
    SysUI().cboSelectAtID(cbo, selected);
    SysUI().CtlSetFocus(cbo);
}

// A text tab: the stamp button above its box.
QPlainTextEdit* textTab(QTabWidget* tabs, const QString& caption, Schema::Table table, const char* field,
                        const char* boxName, const char* stampName, QPushButton*& stamp)
{
    // The page has no parent until addTab below reparents it to the tab widget.
    auto* page = new QWidget;
    auto* box = RecordControls::editable(FieldBox::textBox(page, table, field), boxName);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The caption without its mnemonic marker; for example, "&Notes" gives "Notes".
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    stamp = RecordControls::editable(RecordControls::button(page, stampName, QStringLiteral("Date-Time Sta&mp")),
                                     stampName);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    // The stretch pushes the stamp button to the right.
    top->addStretch(1);
    top->addWidget(stamp);
    layout->addLayout(top);
    // A stretch of 1 gives the box all the remaining height.
    layout->addWidget(box, 1);
    // The tab order follows the layout: the stamp button, then the box.
    QWidget::setTabOrder(stamp, box);
    tabs->addTab(page, caption);
    return box;
}

QString storedText(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    // The edit control separates lines with LF only, so "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace IssueControls
