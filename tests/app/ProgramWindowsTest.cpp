#include "ProgramWindowsFixture.h"

namespace {

// A record window in edit mode.
struct Record {
    const char* name;
    std::function<void()> open;
    QString table;
    qint32 row;
};

TEST_F(ProgramWindowsTest, EscInARecordBeingEditedAsksTheDiscardQuestionFirst)
{
    const Record records[] = {
        {"customer", [this] { m_main.ShowCustomer(m_cust, false); }, DB().CustomerTable(), m_cust},
        {"product/service", [this] { m_main.ShowPS(m_ps, m_cust, false); }, DB().Customers2PSTable(), m_ps},
        {"issue", [this] { m_main.ShowIssue(m_issue, -1, false, -1); }, DB().IssuesTable(), m_issue},
        {"issue template", [this] { m_main.ShowIssueTemplate(m_template, false); }, DB().IssuesTemplatesTable(),
         m_template},
        {"report definition", [this] { m_main.ShowReportDef(m_report, QStringLiteral("C"), false); },
         DB().ReportTable(), m_report},
    };
    const qint32 admin = ShippedData::admin().rowid;
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const std::string before = holds();
        RecordForm* form = editing(r.open);
        ASSERT_NE(form, nullptr);
        auto* window = dynamic_cast<QWidget*>(form);
        ASSERT_EQ(markOf(r.table, r.row), admin);

        // No keeps the window, in edit mode and under the mark.
        m_prompts.clear();
        m_prompts.button(MsgAnswer::No);
        closeWindow(window, nullptr, CloseBy::Escape);
        settle();
        EXPECT_EQ(shownTexts(ShownPrompt::Kind::MessageBox),
                  QStringList{QStringLiteral("Do you wish to discard your changes (if any)?")});
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(form->EM->InEditMode());
        EXPECT_EQ(markOf(r.table, r.row), admin);

        // Yes closes it whole and clears the mark.
        m_prompts.clear();
        m_prompts.button(MsgAnswer::Yes);
        closeWindow(window, nullptr, CloseBy::Escape);
        settle();
        EXPECT_EQ(m_prompts.shown().size(), 1);
        EXPECT_EQ(holds(), before);
        EXPECT_EQ(markOf(r.table, r.row), 0);
    }
}

// The discard question as a real box: Esc typed into a text box closes the
// window once the key is done, and the box asks first.
TEST_F(ProgramWindowsTest, EscInATextBoxOfAnEditedCustomerAsksInARealBoxAndCloses)
{
    const std::string before = holds();
    RecordForm* form = editing([this] { m_main.ShowCustomer(m_cust, false); });
    ASSERT_NE(form, nullptr);
    auto* customer = dynamic_cast<frmCustomer*>(form);
    customer->txtCity->setFocus();
    customer->txtCity->setText(QStringLiteral("Springfield"));

    WidgetPrompts real;
    PromptService* scripted = setPrompts(&real);
    QString asked;
    bmtest::whenModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(customer->txtCity, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return holds() == before; }, 5000));
    setPrompts(scripted);

    EXPECT_EQ(asked, QStringLiteral("Do you wish to discard your changes (if any)?"));
    EXPECT_EQ(markOf(DB().CustomerTable(), m_cust), 0);
    RecColl stored(DB().CustomerTable(), m_cust, QStringLiteral("_customer"));
    ASSERT_TRUE(DB().ReadRecord(stored, true));
    EXPECT_EQ(stored.text(QStringLiteral("city")), QString());
}

// Esc that ends moving a frame from its system menu ends only that.
TEST_F(ProgramWindowsTest, EscEndingAMoveOfAFrameByKeyboardLeavesTheWindowOpen)
{
    m_main.Reports();
    QMdiSubWindow* sub = m_main.mdiArea()->subWindowList().first();
    const QList<QAction*> entries = sub->systemMenu()->actions();
    const auto move = std::find_if(entries.begin(), entries.end(),
                                   [](const QAction* a) { return a->text() == QStringLiteral("&Move"); });
    ASSERT_NE(move, entries.end());
    (*move)->trigger();
    QTest::keyClick(sub, Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_main.mdiArea()->subWindowList(), QList<QMdiSubWindow*>{sub});
    EXPECT_TRUE(sub->isVisible());
}

TEST_F(ProgramWindowsTest, EveryKindHasItsWindowInTheProgram)
{
    EXPECT_TRUE(WindowCreators::missing().isEmpty());
    WindowCreators::set(Kind::ReportList, {});
    WindowCreators::set(Kind::Users, {});
    EXPECT_EQ(WindowCreators::missing(), (QList<Kind>{Kind::ReportList, Kind::Users}));
}

TEST_F(ProgramWindowsTest, EveryWindowClosesWholeByItsOwnButtonAndOpensAgainWithItsContent)
{
    closesWholeAndReopens(CloseBy::Button);
}

TEST_F(ProgramWindowsTest, EveryWindowClosesWholeByEscAndOpensAgainWithItsContent)
{
    closesWholeAndReopens(CloseBy::Escape);
}

} // namespace

namespace {

// Empty, or with a mnemonic marker ("&" before a letter; "Roles & Permissions"
// is a plain ampersand).
bool badName(const QString& name)
{
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('&') && !name.at(i + 1).isSpace())
            return true;
    }
    return name.trimmed().isEmpty();
}

// Whether the user can bring `w` up in `window`: it is shown, or only its
// tab page is hidden.
bool reachable(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QWidget* stack = p->parentWidget();
        const bool tabPage = stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
        if (p->isHidden() && !tabPage)
            return false;
    }
    return true;
}

// The controls of `window` that keyboard focus can reach but that a screen
// reader would announce without a name (or with a mnemonic marker), and the
// tabs whose names carry a marker.
std::string unnamedControls(QWidget* window)
{
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const QString id = QLatin1String(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
            + (w->parentWidget() ? QStringLiteral(" in ") + w->parentWidget()->objectName() : QString());
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (badName(tabs->accessibleTabName(i).isEmpty() ? tabs->tabText(i).remove(QLatin1Char('&'))
                                                                 : tabs->accessibleTabName(i)))
                    faults.append(id + QStringLiteral(" tab ") + tabs->tabText(i));
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tabs);
            for (int i = 0; face && i < face->childCount(); ++i) {
                if (face->child(i)->role() == QAccessible::PageTab && badName(face->child(i)->text(QAccessible::Name)))
                    faults.append(id + QStringLiteral(" page tab ") + face->child(i)->text(QAccessible::Name));
            }
            continue;
        }
        // A control whose focus goes to another one, and the pop-up lists
        // of combo boxes, are told through that other one; but the text box
        // of a combo is what a screen reader finds focused.
        const bool comboText = qobject_cast<QComboBox*>(w->parentWidget()) && qobject_cast<QLineEdit*>(w);
        if ((!(w->focusPolicy() & Qt::TabFocus) && !comboText) || w == window || (w->focusProxy() && !comboText)
            || w->window() != window->window() || !reachable(w, window))
            continue;
        const QString name = accessibleName(w);
        if (badName(name))
            faults.append(id + QStringLiteral(": \"") + name + QLatin1Char('"'));
    }
    return faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Every window and dialog a user reaches from the main window: each control
// that takes focus by Tab has a name for a screen reader, without "&".
TEST_F(ProgramWindowsTest, EveryFocusableControlOfEveryWindowHasAScreenReaderName)
{
    withEveryWindow([](QWidget* window) { EXPECT_EQ(unnamedControls(window), ""); });
    EXPECT_EQ(unnamedControls(&m_main), "");
}

// The dialogs the main window's own menus open, and the help viewer: named
// controls too, and the viewer is a window whose page carries the title.
TEST_F(ProgramWindowsTest, EveryDialogOfTheMainWindowNamesItsControlsAndHelpIsAWindowWithATitledPage)
{
    const std::pair<const char*, std::function<void()>> scripted[] = {
        {"change password", [this] { m_main.ChangePassword(); }},
        {"customizations", [this] { m_main.Customizations(); }},
        {"list editor", [this] { m_main.EditCustomerCategory(); }},
        {"e-mail options", [this] { m_main.EmailHandlerDlg(); }},
    };
    for (const auto& [name, open] : scripted) {
        SCOPED_TRACE(name);
        std::string faults = "not shown";
        ModalScript script;
        script.then([&faults](QDialog& d) {
            faults = unnamedControls(&d);
            d.reject();
        });
        open();
        EXPECT_EQ(faults, "");
    }
    const std::pair<const char*, std::function<void()>> modal[] = {
        {"about", [this] { m_main.mnuHelpAbout_Click(); }},
        {"calendar", [this] { (void)m_main.GetShortDateFromPopupCalendar(QString()); }},
    };
    for (const auto& [name, open] : modal) {
        SCOPED_TRACE(name);
        std::string faults = "not shown";
        bmtest::whenModal<QDialog>([&faults](QDialog* d) { faults = unnamedControls(d); });
        open();
        settle();
        EXPECT_EQ(faults, "");
    }
    std::string maintenance = "not shown";
    clsDBUtil::installModalRunner([&maintenance](frmDBMaint& window) { maintenance = unnamedControls(&window); });
    m_main.menuHelpDatabaseMaintenance_Click();
    EXPECT_EQ(maintenance, "");

    m_main.mnuHelpTip_Click();
    auto* tip = m_main.findChild<frmTip*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(unnamedControls(tip), "");
    tip->close();

    HelpBrowser help;
    QString missing;
    ASSERT_TRUE(help.showTopic(Sys().HelpFilename(), 1070, missing)) << missing.toStdString();
    EXPECT_EQ(unnamedControls(&help), "");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&help);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(accessibleName(help.txtPage), help.windowTitle());
    EXPECT_NE(help.windowTitle(), QStringLiteral("Brindlemark Help"));
}

namespace {

// Whether the focus is in the grid or in the editor of one of its cells.
bool inGrid(const QWidget* grid)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == grid || grid->isAncestorOf(focus));
}

} // namespace

// The keyboard in a record window and a wizard: Tab leaves the notes (Ctrl+Tab
// types a tab there), Shift+Tab leaves the contacts grid from its first cell
// and Tab comes back to that cell, and Return presses the focused button.
TEST_F(ProgramWindowsTest, TabLeavesNotesAndGridAndReturnPressesTheFocusedButton)
{
    RecordForm* form = editing([this] { m_main.ShowCustomer(m_cust, false); });
    ASSERT_NE(form, nullptr);
    auto* customer = dynamic_cast<frmCustomer*>(form);
    customer->TabCtl->setCurrentIndex(1);
    customer->txtNote->setFocus();
    customer->txtNote->setPlainText(QStringLiteral("Call back"));
    customer->txtNote->moveCursor(QTextCursor::End);
    QTest::keyClick(customer->txtNote, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(customer->txtNote->toPlainText(), QStringLiteral("Call back\t"));
    EXPECT_EQ(QApplication::focusWidget(), customer->txtNote);
    QTest::keyClick(customer->txtNote, Qt::Key_Tab);
    EXPECT_TRUE(inGrid(customer->grdContacts));
    EXPECT_EQ(customer->txtNote->toPlainText(), QStringLiteral("Call back\t"));

    // In edit mode the focused cell is open in its editor.
    QTableWidget* grid = customer->grdContacts;
    grid->setCurrentCell(0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(inGrid(grid));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), customer->txtNote);
    QTest::keyClick(customer->txtNote, Qt::Key_Tab);
    EXPECT_TRUE(inGrid(grid));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 0);
    grid->setCurrentCell(grid->rowCount() - 1, grid->columnCount() - 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(inGrid(grid));
    EXPECT_EQ(grid->currentRow(), grid->rowCount() - 1);
    m_prompts.button(MsgAnswer::Yes);
    m_main.closeChildren();
    settle();

    const QList<QWidget*> forms = m_main.openForms();
    m_main.ImportData();
    auto* wizard = dynamic_cast<frmDataImport*>(opened(forms));
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->frm[0]->isVisible());
    wizard->cmdNext->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), wizard->cmdNext);
    QTest::keyClick(wizard->cmdNext, Qt::Key_Return);
    EXPECT_FALSE(wizard->frm[0]->isVisible());
    EXPECT_TRUE(wizard->frm[1]->isVisible());
    wizard->CancelButton->setFocus();
    QTest::keyClick(wizard->CancelButton, Qt::Key_Enter);
    settle();
    EXPECT_EQ(m_main.openForms(), forms);
}

namespace {

// Each column's width as a share (in per cent) of the list's inner width.
QList<int> columnShares(const QTreeWidget* lv)
{
    QList<int> shares;
    const double inner = lv->viewport()->width();
    for (int c = 0; c < lv->columnCount(); ++c)
        shares.append(qRound(lv->columnWidth(c) * 100 / inner));
    return shares;
}

// Whether every row of the table and every column lies in its view.
bool showsAllCells(const QTableWidget* grid)
{
    const int rows = grid->rowCount(), columns = grid->columnCount();
    return rows > 0 && columns > 0
        && grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1) <= grid->viewport()->height()
        && grid->columnViewportPosition(columns - 1) + grid->columnWidth(columns - 1) <= grid->viewport()->width();
}

} // namespace

// Lists size their columns by their real width when shown and when resized,
// and windows open at a size that shows what they hold.
TEST_F(ProgramWindowsTest, ListsShareTheirRealWidthAndWindowsOpenShowingTheirContent)
{
    m_main.Reports();
    auto* reports = m_main.findChild<frmReportList*>();
    ASSERT_NE(reports, nullptr);
    settle();
    EXPECT_EQ(columnShares(reports->lv), (QList<int>{40, 15, 20, 24}));
    auto* frame = qobject_cast<QMdiSubWindow*>(reports->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->resize(frame->size() + QSize(200, 0));
    settle();
    EXPECT_EQ(columnShares(reports->lv), (QList<int>{40, 15, 20, 24}));
    // The buttons stand below the list; each report shows the report image.
    EXPECT_LT(reports->lv->mapTo(reports, QPoint(0, reports->lv->height())).y(),
              reports->cmdView->mapTo(reports, QPoint(0, 0)).y());
    ASSERT_GT(reports->lv->topLevelItemCount(), 0);
    EXPECT_FALSE(reports->lv->topLevelItem(0)->icon(0).isNull());
    m_main.closeChildren();
    settle();

    // The actions and attachments tabs are laid out only when shown.
    const QList<QWidget*> forms = m_main.openForms();
    m_main.ShowIssue(m_issue, -1, false, -1);
    auto* issue = dynamic_cast<frmIssue*>(opened(forms));
    ASSERT_NE(issue, nullptr);
    issue->TabCtl->setCurrentWidget(issue->TabCtl->widget(1));
    settle();
    EXPECT_EQ(columnShares(issue->IACtl->lv), (QList<int>{15, 20, 15, 35, 15}));
    issue->TabCtl->setCurrentIndex(4);
    settle();
    EXPECT_EQ(columnShares(issue->ACtl->lv), (QList<int>{30, 15, 30, 24}));
    m_main.closeChildren();
    settle();

    // User Management: every column in view.
    bool allColumns = false;
    bmtest::whenModal<frmUsers>([&allColumns](frmUsers* users) {
        const QHeaderView* header = users->lv->header();
        const int last = header->count() - 1;
        const int needed = header->sectionViewportPosition(last)
            + header->fontMetrics().horizontalAdvance(QStringLiteral("Active?"));
        allColumns = needed < users->lv->viewport()->width();
        users->OKButton->click();
    });
    m_main.UserManagement();
    settle();
    EXPECT_TRUE(allColumns);

    // Customizations: every row and both columns of the customer window's
    // names in view.
    bool allCells = false;
    ModalScript script;
    script.then([&allCells](QDialog& d) {
        d.show();
        settle();
        allCells = showsAllCells(d.findChild<QTableWidget*>(QStringLiteral("grdCustom")));
        d.reject();
    });
    m_main.Customizations();
    EXPECT_TRUE(allCells);
}
