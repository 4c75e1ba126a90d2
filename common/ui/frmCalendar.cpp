/*
 * A date-picking dialog: a calendar, a label that repeats the selected date in the long display
 * format, and Go to Today, OK and Cancel buttons. Init is called before each use to clear the
 * result, set the OK caption and preselect a date read from text. OK, or activating a day, runs
 * accept, which stores the selection as short-format text in m_sDate and sets m_bOK. An event
 * filter on the calendar's children and on the buttons clicks the button under the pointer when a
 * mouse press that began in the calendar is released over it.
 */
#include "common/ui/frmCalendar.h"

#include "common/Clock.h"
#include "common/clsSystem.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString formatDate(const QDate& date, QLocale::FormatType type)
{
    // Formats with the default locale but takes the pattern from Sys().displayDateFormat, so the
    // label (long form) and the result (short form) follow the same display settings.
    return QLocale().toString(date, Sys().displayDateFormat(type));
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    Cal = new QCalendarWidget(this);
    Cal->setObjectName(QStringLiteral("Cal"));
    // Today is preselected here so the label shows a date even if Init is never called.
    Cal->setSelectedDate(Clock::today());
    // The month grid inside takes the focus; it is read by the window's name.
    if (auto* grid = Cal->findChild<QAbstractItemView*>())
        grid->setAccessibleName(QStringLiteral("Calendar"));
    // The placeholder text is replaced by UpdateDateLabel at the end of the constructor.
    lblCurrdate = new QLabel(QStringLiteral("Label1"), this);
    lblCurrdate->setObjectName(QStringLiteral("lblCurrdate"));
    lblCurrdate->setAlignment(Qt::AlignCenter);
    cmdToday = button(this, QStringLiteral("cmdToday"), QStringLiteral("Go to Today"));
    cmdToday->setToolTip(QStringLiteral("Goto today's date"));
    OKButton = button(this, QStringLiteral("OKButton"), QStringLiteral("&Enter Selected Date in Current Row"));
    // As the default button, OK answers Enter when no other button takes it.
    OKButton->setDefault(true);
    CancelButton = button(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdToday);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Cal);
    layout->addWidget(lblCurrdate);
    layout->addLayout(buttons);
    setTabOrder(Cal, cmdToday);
    setTabOrder(cmdToday, OKButton);
    setTabOrder(OKButton, CancelButton);

    connect(Cal, &QCalendarWidget::selectionChanged, this, &frmCalendar::UpdateDateLabel);
    connect(Cal, &QCalendarWidget::clicked, this, &frmCalendar::UpdateDateLabel);
    // activated (Enter or a double click on a day) goes through the accept override, so m_sDate
    // and m_bOK are set just as for OK.
    connect(Cal, &QCalendarWidget::activated, this, &frmCalendar::accept);
    connect(cmdToday, &QPushButton::clicked, this, &frmCalendar::cmdToday_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmCalendar::accept);
    connect(CancelButton, &QPushButton::clicked, this, &frmCalendar::reject);

    // The calendar's day table is a child view; its presses reach the filter
    // through the viewport.
    for (QWidget* child : Cal->findChildren<QWidget*>())
        child->installEventFilter(this);
    // The buttons are watched so the filter sees them, but their own presses never arm the flag
    // (see the qobject_cast test below).
    for (QPushButton* b : {cmdToday, OKButton, CancelButton})
        b->installEventFilter(this);
    UpdateDateLabel();
}

void frmCalendar::Init(const QString& dateText, const QString& okCaption)
{
    // Cleared so that an accept from an earlier use does not count for this one.
    m_bOK = false;
    OKButton->setText(okCaption);
    // Empty text skips parsing, and an unreadable date also falls back to today; for example,
    // Init("", caption) selects today.
    const QDate date = dateText.isEmpty() ? QDate() : Sys().readDate(dateText);
    Cal->setSelectedDate(date.isValid() ? date : Clock::today());
    UpdateDateLabel();
}

void frmCalendar::UpdateDateLabel() { lblCurrdate->setText(formatDate(Cal->selectedDate(), QLocale::LongFormat)); }

bool frmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // Any press on a watched widget that is not a button, which means a calendar child, arms the
    // flag.
    if (event->type() == QEvent::MouseButtonPress && !qobject_cast<QPushButton*>(watched)) {
        m_calendarPressed = true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_calendarPressed) {
        // The calendar holds the mouse from its press on, so the release
        // arrives there even when it happens over a button.
        m_calendarPressed = false;
        // The release belongs to the calendar, so its global position is taken and each button
        // maps it into its own coordinates.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        for (QPushButton* b : {cmdToday, OKButton, CancelButton}) {
            // Hidden buttons are skipped, and only the first button hit is clicked.
            if (b->isVisible() && b->rect().contains(b->mapFromGlobal(at))) {
                b->click();
                break;
            }
        }
    }
    // The filter never consumes the event, so the calendar still handles its own press and
    // release.
    return QDialog::eventFilter(watched, event);
}

void frmCalendar::cmdToday_Click()
{
    Cal->setSelectedDate(Clock::today());
    // showToday moves the visible month to today's month as well as selecting the date.
    Cal->showToday();
    UpdateDateLabel();
}

void frmCalendar::accept()
{
    // The text is taken before m_bOK is set, so a caller that sees m_bOK true also finds m_sDate
    // filled.
    m_sDate = formatDate(Cal->selectedDate(), QLocale::ShortFormat);
    m_bOK = true;
    QDialog::accept();
}

void frmCalendar::reject()
{
    m_bOK = false;
    QDialog::reject();
}
