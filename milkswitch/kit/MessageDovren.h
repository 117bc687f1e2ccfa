#pragma once
#include <QString>

// milkswitch's message dialog: French captions by kind, the buttons asked for, and the modal
// result of the button pressed as a number.
namespace milkswitch
{

enum MessageKind : int {
    mtAvertissement = 0,
    mtErreur = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    // Any other value: captioned with the application's title, no picture.
};

enum MessageButton : unsigned {
    mbOui = 1u << 0,
    mbNon = 1u << 1,
    mbOK = 1u << 2,
    mbAnnuler = 1u << 3,
    mbAbandonner = 1u << 4,
    mbReessayer = 1u << 5,
    mbIgnorer = 1u << 6,
    mbTous = 1u << 7,
    mbNonPourTout = 1u << 8,
    mbOuiPourTout = 1u << 9,
    mbAide = 1u << 10,
};

// Modal results of the buttons.
enum MessageResult : int {
    mrAucun = 0,
    mrOK = 1,
    mrAnnuler = 2,
    mrAbandonner = 3,
    mrReessayer = 4,
    mrIgnorer = 5,
    mrOui = 6,
    mrNon = 7,
    mrTous = 8,
    mrNonPourTout = 9,
    mrOuiPourTout = 10,
};

// The text as shown: a question mark after a blank is held to the word before it.
QString messageText(const QString& message);
// The result that Escape gives with these buttons (Annuler, else Non, else OK, else none).
int escapeResult(unsigned buttons);

// Shows the message and returns the modal result of the button pressed.
int AfficheMessage(const QString& message, int kind, unsigned buttons, int helpContext = 0);

} // namespace milkswitch

#include <exception>

namespace milkswitch
{

// What the program shows for a failure that no handler expected: kind Erreur, OK,
// "Une erreur imprévue est survenue : " and the error's text.
void ErreurImprevue(const std::exception& e);

} // namespace milkswitch
