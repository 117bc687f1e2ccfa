#include "platform/forms/Messages.h"

#include <QApplication>
#include <QGuiApplication>

namespace forms
{
namespace
{

void box(const QString& text, QMessageBox::Icon icon, const QString& caption)
{
    execMessageBox({ caption, icon, text, QMessageBox::Ok, QMessageBox::Ok });
}

} // namespace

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
    if (ModalHandler* h = modalHandler())
        h->beep();
    else
        QApplication::beep();
}

} // namespace forms
