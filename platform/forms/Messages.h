#pragma once
#include <QMessageBox>
#include <QString>

#include "platform/forms/Modal.h"

// The message boxes of the suite. Every box goes through the modal seam (Modal.h), so that a
// test's script answers it and records its caption, icon and text. Texts are shown as given;
// "\r\n" is a line break.
namespace forms
{

inline const QString kCaptionInformation = QStringLiteral("Information");
inline const QString kCaptionWarning = QStringLiteral("Avertissement");
inline const QString kCaptionError = QStringLiteral("Erreur");
inline const QString kCaptionConfirmation = QStringLiteral("Confirmation");
inline const QString kCloseWithoutSavingQuestion
    = QStringLiteral("Voulez-vous fermer cette fenêtre sans enregistrer vos modifications ?");

// "« 3,75,5 » n'est pas une valeur correcte.": a field's text that is no value of it.
QString notAValueText(const QString& text);
// A character that the databases (WIN1252) cannot hold, named with the field that holds it
// (by its caption) when it is known: "Le caractère « 😀 » du champ « Libellé » ne peut pas
// être enregistré.". A code point of 0 stands for a character the data layer did not name.
QString notStorableText(char32_t codePoint, const QString& field = {});

// A plain box (no icon, OK) captioned with the application's name: the one box of every
// refusal of what the user typed or asked (a field's text that is no value, a character the
// databases cannot hold, a check or a save that refuses), whatever window refuses it.
void showMessage(const QString& text);
// Boxes with an icon and an OK button.
void information(const QString& text, const QString& caption = kCaptionInformation);
void warning(const QString& text, const QString& caption = kCaptionWarning);
void error(const QString& text, const QString& caption = kCaptionError);

// A question with Yes and No (question icon, Yes by default): true for Yes.
bool confirm(const QString& text, const QString& caption = kCaptionConfirmation);

// Any other box: the buttons, the icon and the default button given.
QMessageBox::StandardButton ask(const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::Icon icon = QMessageBox::Question, const QString& caption = kCaptionConfirmation,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The close-without-saving question, captioned "Confirmation", question icon, Yes and No:
// true for Yes. A dialog may ask it with its own text.
bool confirmCloseWithoutSaving(const QString& text = kCloseWithoutSavingQuestion);

// The system's beep (recorded by a test's script).
void beep();

} // namespace forms
