/*
 * Finds, activates and closes open windows by the tag set on each one, using the window registry's
 * list of open forms. It also sets focus on visible controls only and tests for Ctrl+E. A prompt
 * loop repeats until the answer is a whole number, when that is required.
 */
#include "common/ui/clsSystemUI.h"

#include "common/PromptService.h"
#include "common/clsSystem.h"
#include "common/ui/ObjectTag.h"
#include "common/ui/WindowRegistry.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

// The first window with the tag, in the registry's order; null when there is none.
QWidget* firstWithTag(const QString& tag)
{
    const QList<QWidget*> forms = WindowRegistry::current().openForms();
    for (QWidget* form : forms) {
        if (objectTag(form) == tag)
            return form;
    }
    return nullptr;
}

// Closes the windows whose tag `shouldClose` takes, through the registry.
template <typename Pred>
void closeForms(Pred shouldClose)
{
    (void)WindowRegistry::current().closeForms([&shouldClose](QWidget* form) { return shouldClose(objectTag(form)); });
}

// Decimal digits with an optional sign, within a Long: what a caller of a
// numeric prompt can convert. Fractions, exponents and "&H" forms are not.
bool isWholeNumber(const QString& text)
{
    // The answer needs both checks. For example, "+42" passes, "99999999999" fails toInt's range,
    // and "1e3" or "12.0" fail the pattern.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    bool fits = false;
    (void)text.toInt(&fits);
    return fits && digits.match(text).hasMatch();
}

} // namespace

bool clsSystemUI::IsFormLoaded(const QString& tag) const { return firstWithTag(tag) != nullptr; }

bool clsSystemUI::BringFormToTop(const QString& tag) const
{
    QWidget* form = firstWithTag(tag);
    if (!form)
        return false;
    WindowRegistry::current().activateForm(form);
    return true;
}

bool clsSystemUI::GetFormWithTag(const QString& tag, QWidget*& form) const
{
    QWidget* found = firstWithTag(tag);
    if (!found)
        return false;
    form = found;
    return true;
}

void clsSystemUI::UnloadAll(const QString& tag) const
{
    // Closes every window whose tag differs from the given one, keeping those that carry it.
    closeForms([&tag](const QString& formTag) { return formTag != tag; });
}

void clsSystemUI::UnloadForm(const QString& tag) const
{
    closeForms([&tag](const QString& formTag) { return formTag == tag; });
}

void clsSystemUI::CtlSetFocus(QWidget* ctl) const
{
    // Null and hidden controls are skipped.
    if (ctl && ctl->isVisible())
        ctl->setFocus();
}

bool clsSystemUI::KeyPressedCtrlE(int keyCode, Qt::KeyboardModifiers modifiers) const
{
    // Other modifiers held with Ctrl, such as Shift, still count.
    return keyCode == Qt::Key_E && modifiers.testFlag(Qt::ControlModifier);
}

QString clsSystemUI::PromptInputString(const QString& title, const QString& prompt, const QString& defaultText,
                                       bool numbersOnly) const
{
    for (;;) {
        const std::optional<QString> answer = Prompts().inputBox(prompt, title, defaultText);
        // A cancelled prompt returns an empty string, the same as an empty answer.
        if (!answer)
            return {};
        const QString text = answer->trimmed();
        // An empty answer is accepted even when a number is required.
        if (text.isEmpty() || !numbersOnly || isWholeNumber(text))
            return text;
        // The prompt repeats, showing defaultText again rather than the rejected answer, until the
        // answer is accepted or the prompt is cancelled.
        MsgBox(QStringLiteral("Please enter a numeric value!"), MsgStyle::Exclamation);
    }
}
