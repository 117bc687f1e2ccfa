/*
 * Words the standard messages in French and shows message boxes through execMessageBox(). The
 * plain notices go through box(), which drops the answer, while the questions go through ask(),
 * which returns the button chosen.
 */
#include "platform/forms/Messages.h"

#include <QApplication>
#include <QGuiApplication>

#include "platform/core/Win1252.h"

namespace forms
{
namespace
{

void box(const QString& text, QMessageBox::Icon icon, const QString& caption)
{
    execMessageBox({ caption, icon, text, QMessageBox::Ok, QMessageBox::Ok });
}

} // namespace

QString notAValueText(const QString& text)
{
    return QStringLiteral("« %1 » n'est pas une valeur correcte.").arg(text);
}

QString notStorableText(char32_t codePoint, const QString& field)
{
    // Code point 0 means that the character is not known, so the sentence stays general.
    const QString what = codePoint == 0
        ? QStringLiteral("Un caractère")
        : QStringLiteral("Le caractère « %1 »").arg(core::shownCharacter(codePoint));
    if (field.isEmpty())
        return QStringLiteral("%1 ne peut pas être enregistré.").arg(what);
    // Both values go in with one call: with chained calls, a "%2" inside the first value would be
    // replaced by the field's name.
    return QStringLiteral("%1 du champ « %2 » ne peut pas être enregistré.").arg(what, field);
}

void showMessage(const QString& text)
{
    box(text, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName());
}

void information(const QString& text, const QString& caption)
{
    box(text, QMessageBox::Information, caption);
}

void warning(const QString& text, const QString& caption)
{
    box(text, QMessageBox::Warning, caption);
}

void error(const QString& text, const QString& caption)
{
    box(text, QMessageBox::Critical, caption);
}

bool confirm(const QString& text, const QString& caption)
{
    // Yes is the default button, so Enter accepts; any answer other than Yes counts as a refusal.
    return ask(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, caption,
               QMessageBox::Yes)
        == QMessageBox::Yes;
}

QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::Icon icon, const QString& caption, QMessageBox::StandardButton defaultButton)
{
    return execMessageBox({ caption, icon, text, buttons, defaultButton });
}

bool confirmCloseWithoutSaving(const QString& text)
{
    return confirm(text, kCaptionConfirmation);
}

void beep()
{
    // An installed modal handler takes the beep in place of the application's sound.
    if (ModalHandler* h = modalHandler())
        h->beep();
    else
        QApplication::beep();
}

} // namespace forms
