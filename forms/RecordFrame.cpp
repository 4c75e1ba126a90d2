/*
 * Builds the frame shared by the tabbed record windows and the small actions their fields use.
 * makeButtonBar creates the bar's buttons, hands four of them to the RecordForm so its SetUI can
 * enable them by mode, places them beside the edit-mode controls, and threads the Tab order from
 * the tab control through the fields to the bar. The calendar, list-editor and mail services are
 * statics returned by reference, so a test can assign its own; by default each goes to
 * mainWindow(). Helpers that open a modal window guard their widget with QPointer, since it may be
 * deleted meanwhile.
 */
#include "forms/RecordFrame.h"

#include "common/clsSystem.h"
#include "common/ui/TabChain.h"
#include "common/ui/clsSystemUI.h"
#include "forms/EditModeCtl.h"
#include "forms/MainWindow.h"
#include "forms/RecordControls.h"
#include "forms/RecordWindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace RecordFrame {

using RecordControls::button;
using RecordControls::editable;

ButtonBar makeButtonBar(RecordForm& form, QWidget* window, const QString& printTip, const QString& emailTip,
                        QWidget* tabs, QWidget* firstField, QWidget* lastField)
{
    ButtonBar b;
    b.bar = new QWidget(window);
    b.bar->setObjectName(QStringLiteral("BtnBar"));
    b.cmdPrint = button(b.bar, "cmdPrint", QStringLiteral("&Preview"), printTip);
    b.cmdEmail = button(b.bar, "cmdEmail", QStringLiteral("&Email"), emailTip);
    b.OKButton = editable(button(b.bar, "OKButton", QStringLiteral("OK")), "OKButton");
    b.CancelButton = button(b.bar, "CancelButton", QStringLiteral("Cancel"));
    b.cmdApply = editable(button(b.bar, "cmdApply", QStringLiteral("Apply")), "cmdApply");
    b.cmdDelete = editable(button(b.bar, "cmdDelete", QStringLiteral("&Delete")), "cmdDelete");
    b.cmdRefresh = button(b.bar, "cmdRefresh", QStringLiteral("R&efresh"));
    // The form keeps Refresh, Delete, OK and Apply so that its SetUI can enable them by mode;
    // Print, Email and Cancel are not given to it.
    form.cmdRefresh = b.cmdRefresh;
    form.cmdDelete = b.cmdDelete;
    form.cmdOK = b.OKButton;
    form.cmdApply = b.cmdApply;

    auto* box = new QHBoxLayout(b.bar);
    box->setContentsMargins(6, 4, 6, 4);
    // form.EM and form.lblEdit must already exist, since makeContractControls creates them, so it
    // has to run first.
    box->addWidget(form.EM);
    box->addWidget(form.lblEdit);
    box->addStretch(1);
    for (QPushButton* p : {b.cmdPrint, b.cmdEmail, b.OKButton, b.CancelButton, b.cmdApply, b.cmdDelete, b.cmdRefresh})
        box->addWidget(p);
    // The fields between firstField and lastField keep whatever Tab order the window gave them;
    // these calls only join the ends.
    setTabChain({tabs, firstField});
    QWidget::setTabOrder(lastField, form.lblEdit);
    setTabChain(
        {form.lblEdit, b.cmdPrint, b.cmdEmail, b.OKButton, b.CancelButton, b.cmdApply, b.cmdDelete, b.cmdRefresh});

    // The lambdas hold `form` by reference, and the connections end when `window` is destroyed, so
    // the form must live at least as long as the window.
    QObject::connect(b.cmdPrint, &QPushButton::clicked, window, [&form] { form.FormPrint(); });
    QObject::connect(b.cmdEmail, &QPushButton::clicked, window, [&form] { form.FormEmail(); });
    QObject::connect(b.cmdRefresh, &QPushButton::clicked, window, [&form] { form.LoadData(); });
    return b;
}

QString caption(const QString& kind, const QString& productService, const QString& shortDesc)
{
    // A product/service that is only blanks counts as empty; a non-blank one is kept untrimmed.
    // For example, ("Issue", "", "Printer jams daily") gives "Issue: Printer jams da... @"
    // followed by the time. The "..." is added even when the description is shorter than 15
    // characters.
    QString title = productService.trimmed().isEmpty() ? QString() : productService;
    if (!shortDesc.trimmed().isEmpty()) {
        const QString desc = shortDesc.left(15) + QStringLiteral("...");
        title = title.isEmpty() ? desc : title + QStringLiteral(" - ") + desc;
    }
    if (title.isEmpty())
        title = QStringLiteral("New");
    return kind + QStringLiteral(": ") + title + QStringLiteral(" @") + Sys().CurrTimeAMPM();
}

void editQuickList(QComboBox* cbo, CatType::Kind catType)
{
    // The typed text is saved first because refilling the combo replaces its items and clears its
    // text.
    const QString typed = cbo->currentText();
    const QPointer<QComboBox> alive(cbo);
    listEditor()(catType);
    if (!alive)
        return;
    // loadCategories leaves nothing selected, so the typed text is then put back as the edit text.
    if (!RecordControls::loadCategories(cbo, catType, false))
        return;
    cbo->setEditText(typed);
    SysUI().CtlSetFocus(cbo);
}

void pickDate(QLineEdit* box)
{
    const QPointer<QLineEdit> alive(box);
    // An empty result means the calendar was cancelled, or there was no main window, and the box
    // keeps its text.
    const QString picked = calendar()(box->text());
    if (!alive)
        return;
    if (!picked.isEmpty())
        box->setText(picked);
    SysUI().CtlSetFocus(box);
}

void insertStamp(QPlainTextEdit* box)
{
    SysUI().TxtCtlInsertStr(box, Sys().CurrDateTimeShort() + QStringLiteral(" by ") + DB().LoginName());
    box->setFocus();
}

std::function<QString(const QString&)>& calendar()
{
    // With no main window this returns an empty string, so pickDate leaves the box as it is.
    static std::function<QString(const QString&)> pick = [](const QString& initialDate) {
        MainWindow* main = mainWindow();
        return main ? main->GetShortDateFromPopupCalendar(initialDate) : QString();
    };
    return pick;
}

std::function<void(qint32)>& listEditor()
{
    static std::function<void(qint32)> editor = [](qint32 catType) {
        MainWindow* main = mainWindow();
        if (!main)
            return;
        // Fixed category types go to their own editors; any other type is treated as a
        // custom-field list.
        switch (catType) {
        case CatType::ProductService: main->EditProductServiceCategory(); break;
        case CatType::ContractType: main->EditContractTypesCategory(); break;
        case CatType::ContractDuration: main->EditContractDurationsCategory(); break;
        case CatType::IssueStatus: main->EditIssueStatusCategory(); break;
        case CatType::IssuePriority: main->EditIssuePriorityCategory(); break;
        case CatType::IssueCategory: main->EditIssueCategory(); break;
        case CatType::IssueAction: main->EditIssueActionsCategory(); break;
        default: main->EditCustomFieldCategory(catType); break;
        }
    };
    return editor;
}

std::function<void(const QString&, const QString&, const QString&)>& mailSender()
{
    static std::function<void(const QString&, const QString&, const QString&)> sender =
        [](const QString& to, const QString& subject, const QString& body) {
            // The mail goes out with no failure callback, so only the main window's own error
            // messages are shown.
            if (MainWindow* main = mainWindow())
                main->SendMail(to, subject, body);
        };
    return sender;
}

QSize tabsOverBar(const QSize& tabs, const QSize& bar)
{
    // For example, tabs of 400×300 over a bar of 450×40 give 450×340.
    return {std::max(tabs.width(), bar.width()), tabs.height() + bar.height()};
}

} // namespace RecordFrame
