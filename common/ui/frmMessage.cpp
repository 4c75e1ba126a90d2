/*
 * A message dialog that shows read-only monospace text beside one of four icons, with buttons to
 * save, print or email the text and an OK button that closes it. The constructor builds the text
 * field, the four icon labels (all hidden) and the button row. Init, called for each message, sets
 * the help context, turns every line break into a newline and shows at most one icon. The save and
 * print buttons pass the text widget to the system UI helpers, and the email button passes its
 * plain text and the window title.
 */
#include "common/ui/frmMessage.h"

#include "common/Product.h"
#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/HelpContext.h"
#include "common/ui/clsSystemUI.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The side of every icon pixmap and of the labels that show them.
constexpr int kIconSize = 32;

// No standard icon shows a lock, so it is drawn.
QPixmap lockPixmap()
{
    // Filled transparent so that only the shackle and the body are painted.
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half. The rectangle
    // spans x 9 to 23 with its centre at y 12, so the arc ends at (9,12) and (23,12), where the
    // two legs start.
    p.drawArc(QRectF(9, 3, 14, 18), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 30));
    // The body is drawn after the shackle and starts at y 14, so it covers the ends of the legs at
    // y 15.
    p.drawRoundedRect(QRectF(5, 14, 22, 16), 3, 3);
    return pixmap;
}

QLabel* iconLabel(QWidget* parent, const QString& name, const QPixmap& pixmap)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(pixmap);
    // A fixed size keeps the icon column the same width whichever icon shows.
    label->setFixedSize(kIconSize, kIconSize);
    label->hide();
    return label;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With autoDefault off, a focused button does not take over Enter; only cmdClose, made default
    // below, answers it.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmMessage::frmMessage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    // Unless it is changed, this title is also the subject that cmdEmail_Click passes on.
    setWindowTitle(Product::name());
    txtMsg = new QTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setReadOnly(true);
    txtMsg->setFont(QFont(QStringLiteral("Courier New"), 10));
    txtMsg->setLineWrapMode(QTextEdit::WidgetWidth);
    buildIcons();
    buildButtons();
    resize(560, 320);
}

void frmMessage::buildIcons()
{
    QStyle* s = style();
    const auto standard = [s](QStyle::StandardPixmap which) { return s->standardIcon(which).pixmap(kIconSize); };
    ImageInfo = iconLabel(this, QStringLiteral("ImageInfo"), standard(QStyle::SP_MessageBoxInformation));
    imgWarn = iconLabel(this, QStringLiteral("imgWarn"), standard(QStyle::SP_MessageBoxWarning));
    imageCritical = iconLabel(this, QStringLiteral("imageCritical"), standard(QStyle::SP_MessageBoxCritical));
    imgLocked = iconLabel(this, QStringLiteral("imgLocked"), lockPixmap());
}

void frmMessage::buildButtons()
{
    cmdSaveAs = button(this, QStringLiteral("cmdSaveAs"), QStringLiteral("Save As..."));
    cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdEmail = button(this, QStringLiteral("cmdEmail"), QStringLiteral("&Email"));
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("OK"));
    cmdClose->setDefault(true);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmMessage::cmdSaveAs_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMessage::cmdPrint_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmMessage::cmdEmail_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* icons = new QVBoxLayout;
    for (QLabel* l : {ImageInfo, imgWarn, imageCritical, imgLocked})
        icons->addWidget(l);
    // The stretch keeps the visible icon at the top of its column.
    icons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(icons);
    // Stretch factor 1 gives the text field all spare width beside the icon column.
    top->addWidget(txtMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSaveAs);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdEmail);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

void frmMessage::Init(const QString& text, int icon, int helpContext)
{
    // Any value below 1 becomes 0; for example, -5 gives 0.
    m_helpContext = helpContext < 1 ? 0 : helpContext;
    HelpContext::set(this, m_helpContext);
    // Texts break lines with CR LF or with a carriage return alone.
    QString shown = text;
    // CR LF is replaced first; replacing the lone CR first would turn "a\r\nb" into "a\n\nb"
    // instead of "a\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    txtMsg->setPlainText(shown);
    // List order matches the icon numbers: 1 information, 2 warning, 3 critical, 4 locked.
    const QList<QLabel*> images{ImageInfo, imgWarn, imageCritical, imgLocked};
    for (QLabel* l : images)
        l->hide();
    // Any other value, such as 0 or 5, leaves every icon hidden.
    if (icon >= 1 && icon <= 4)
        images.at(icon - 1)->show();
}

// The printout is titled with the product name, whatever the window title is.
void frmMessage::cmdPrint_Click() { SysUI().RTBPrint_GetPrinter(txtMsg, Product::name()); }

void frmMessage::cmdSaveAs_Click() { SysUI().SaveRTB_GetFileName(txtMsg); }

// The text goes to whoever supports the user, titled as the window is.
void frmMessage::cmdEmail_Click() { Sys().EmailMsg(txtMsg->toPlainText(), windowTitle()); }
