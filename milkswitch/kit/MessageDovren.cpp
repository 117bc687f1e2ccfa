/*
 * Shows a message box and translates between milkswitch's own button bits and result numbers and
 * Qt's standard buttons. AfficheMessage goes through the kButtons table twice: once to build the
 * set of buttons to show, once to turn the answer back into a result.
 */
#include "milkswitch/kit/MessageDovren.h"

#include <QCoreApplication>

#include <utility>

#include "platform/forms/Messages.h"

namespace milkswitch
{

namespace
{

// One row ties a requested bit to the Qt button shown and the number returned. A button without a
// row would be neither shown nor recognised.
struct ButtonMap {
    MessageButton button;
    QMessageBox::StandardButton standard;
    MessageResult result;
};

// In the dialog's order. Tous has no standard button of its own: "Save all" stands for it.
const ButtonMap kButtons[] = {
    { mbOui, QMessageBox::Yes, mrOui },
    { mbNon, QMessageBox::No, mrNon },
    { mbOK, QMessageBox::Ok, mrOK },
    { mbAnnuler, QMessageBox::Cancel, mrAnnuler },
    { mbAbandonner, QMessageBox::Abort, mrAbandonner },
    { mbReessayer, QMessageBox::Retry, mrReessayer },
    { mbIgnorer, QMessageBox::Ignore, mrIgnorer },
    { mbTous, QMessageBox::SaveAll, mrTous },
    { mbNonPourTout, QMessageBox::NoToAll, mrNonPourTout },
    { mbOuiPourTout, QMessageBox::YesToAll, mrOuiPourTout },
    { mbAide, QMessageBox::Help, mrAucun },
};

} // namespace

QString messageText(const QString& message)
{
    QString text = message;
    // The non-breaking space keeps the question mark from starting a line by itself. "Continuer ?"
    // is changed, "catégorie?" is left as it is.
    return text.replace(QStringLiteral(" ?"), QStringLiteral("\u00A0?"));
}

int escapeResult(unsigned buttons)
{
    if (buttons & mbAnnuler)
        return mrAnnuler;
    if (buttons & mbNon)
        return mrNon;
    if (buttons & mbOK)
        return mrOK;
    return mrAucun;
}

int AfficheMessage(const QString& message, int kind, unsigned buttons, int)
{
    // Indexed directly by MessageKind, so the order must follow its values 0 to 3; any other kind
    // takes the fallback below.
    static const std::pair<QString, QMessageBox::Icon> kinds[] = {
        { forms::kCaptionWarning, QMessageBox::Warning },
        { forms::kCaptionError, QMessageBox::Critical },
        { forms::kCaptionInformation, QMessageBox::Information },
        { forms::kCaptionConfirmation, QMessageBox::Question },
    };
    const bool known = kind >= 0 && kind < 4;
    const QString caption = known ? kinds[kind].first : QCoreApplication::applicationName();
    const QMessageBox::Icon icon = known ? kinds[kind].second : QMessageBox::NoIcon;
    QMessageBox::StandardButtons standard;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.button)
            standard |= b.standard;
    const QMessageBox::StandardButton answer
        = forms::ask(messageText(message), standard, icon, caption);
    for (const ButtonMap& b : kButtons)
        if (answer == b.standard)
            return b.result;
    // Reached when the answer matches no row of the table. With Oui and Non, for example, the
    // result is mrNon, so callers testing for mrOui treat it as a no.
    return escapeResult(buttons);
}

} // namespace milkswitch

#include "milkswitch/Failure.h"

namespace milkswitch
{

void ErreurImprevue(const std::exception& e)
{
    AfficheMessage(unexpectedText(e), mtErreur, mbOK);
}

} // namespace milkswitch
