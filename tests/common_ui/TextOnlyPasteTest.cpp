#include "common/ui/frmRichEdit.h"
#include "data/ui/FieldTextEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the clipboard, or a drag, may hold without any text in it.
struct Contents {
    const char* what;
    std::function<QMimeData*()> make; // null: the clipboard is cleared
};

const Contents kWithoutText[] = {
    {"a cleared clipboard", nullptr},
    // What the clipboard reports once the program that copied has closed.
    {"data without a single format", [] { return new QMimeData; }},
    {"a picture",
     [] {
         auto* data = new QMimeData;
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::red);
         data->setImageData(picture);
         return data;
     }},
    {"files",
     [] {
         auto* data = new QMimeData;
         data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/letter.pdf"))});
         return data;
     }},
    {"an empty text",
     [] {
         auto* data = new QMimeData;
         data->setText(QString());
         return data;
     }},
};

void putOnClipboard(const Contents& contents)
{
    if (contents.make)
        QGuiApplication::clipboard()->setMimeData(contents.make());
    else
        QGuiApplication::clipboard()->clear();
}

// Drops `data` at the top left of the box's text area.
void drop(QAbstractScrollArea* box, const QMimeData& data)
{
    QWidget* area = box->viewport();
    const QPointF at(2, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &dropped);
}

QAction* pasteAction(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String("edit-paste"))
            return action;
    }
    return nullptr;
}

// The ways a user pastes from the clipboard into a box (a middle click,
// which pastes the selection, takes the same way in where the desktop has
// one).
template <class Box>
void pasteEveryWay(Box* box, const std::function<void()>& check)
{
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    check();
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    check();
    std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QAction* paste = pasteAction(*menu);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    paste->trigger();
    check();
}

// Every way in with no text to take leaves the box as it was, the selected
// word too; the program lives.
template <class Box>
void expectNothingTaken(Box* box)
{
    const QString before = QStringLiteral("Call back on Monday");
    for (const Contents& contents : kWithoutText) {
        SCOPED_TRACE(contents.what);
        box->setPlainText(before);
        QTextCursor word = box->textCursor();
        word.setPosition(5);
        word.setPosition(9, QTextCursor::KeepAnchor);
        box->setTextCursor(word);
        const auto unchanged = [box, &before] {
            EXPECT_EQ(box->toPlainText(), before);
            EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("back"));
        };
        putOnClipboard(contents);
        pasteEveryWay(box, unchanged);
        std::unique_ptr<QMimeData> dragged(contents.make ? contents.make() : new QMimeData);
        drop(box, *dragged);
        unchanged();
    }
}

TEST(TextOnlyPaste, AFieldBoxTakesNothingWhenThereIsNoTextToPasteOrDrop)
{
    for (const int width : {120, 0}) {
        SCOPED_TRACE(width);
        FieldTextEdit box(nullptr, width);
        QSignalSpy refused(&box, &FieldTextEdit::refused);
        expectNothingTaken(&box);
        EXPECT_EQ(refused.count(), 0);
    }
}

TEST(TextOnlyPaste, ThePreviewTakesNothingWhenThereIsNoTextToPasteOrDrop)
{
    auto* preview = new frmRichEdit;
    preview->Init(QStringLiteral("Preview"), QStringLiteral("unused"));
    expectNothingTaken(preview->RTB);
    delete preview;
}

// Text that comes with other forms of itself (marked-up or formatted) goes
// in as the plain text it is, so that what shows is what was copied.
template <class Box>
void expectPlainTextTaken(Box* box)
{
    const QString copied = QStringLiteral("**Ann** <b>Lee</b> _urgent_");
    const struct {
        const char* what;
        const char* format;
    } withText[] = {
        {"marked-up text first", "text/markdown"},
        {"formatted text first", "text/html"},
    };
    for (const auto& c : withText) {
        SCOPED_TRACE(c.what);
        const auto make = [&c, &copied] {
            auto* data = new QMimeData;
            data->setData(QLatin1String(c.format), QByteArrayLiteral("**Ann** <b>Lee</b> _urgent_"));
            data->setText(copied);
            return data;
        };
        box->clear();
        QGuiApplication::clipboard()->setMimeData(make());
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText(), copied);
        box->clear();
        std::unique_ptr<QMimeData> dragged(make());
        drop(box, *dragged);
        EXPECT_EQ(box->toPlainText(), copied);
    }
}

TEST(TextOnlyPaste, PastedOrDroppedTextGoesInAsThePlainTextThatWasCopied)
{
    FieldTextEdit field(nullptr, 0);
    expectPlainTextTaken(&field);
    auto* preview = new frmRichEdit;
    expectPlainTextTaken(preview->RTB);
    delete preview;
}

} // namespace
