/*
 * Carries out the host's dialogs as text on two C streams. A question is printed with numbered
 * buttons, then one line is read and matched first as a number, then as a caption. The captions
 * serve both for printing and for matching, so changing one also changes what a user may type.
 */
#include "appgate/ConsoleHost.h"

namespace appgate
{

QString ConsoleHost::caption(Button button)
{
    switch (button) {
    case Button::Yes:
        return QStringLiteral("Oui");
    case Button::No:
        return QStringLiteral("Non");
    case Button::Ok:
        return QStringLiteral("OK");
    case Button::Cancel:
        return QStringLiteral("Annuler");
    case Button::Abort:
        return QStringLiteral("Abandonner");
    case Button::Retry:
        return QStringLiteral("Réessayer");
    case Button::Ignore:
        return QStringLiteral("Ignorer");
    case Button::All:
        return QStringLiteral("Tous");
    case Button::Help:
        return QStringLiteral("Aide");
    }
    // Reached only by a value outside the enumeration, which gets an empty caption.
    return {};
}

QString ConsoleHost::title(DialogType type)
{
    switch (type) {
    case DialogType::Warning:
        return QStringLiteral("Avertissement");
    case DialogType::Error:
        return QStringLiteral("Erreur");
    case DialogType::Information:
        return QStringLiteral("Information");
    case DialogType::Confirmation:
        return QStringLiteral("Confirmation");
    case DialogType::Custom:
        break;
    }
    return QStringLiteral("Vantor");
}

void ConsoleHost::write(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out_);
    // The prompt has no line end, so without the flush it could stay in the buffer while the
    // program waits for the answer.
    std::fflush(out_);
}

std::optional<Host::Button> ConsoleHost::messageDialog(
    const QString& text, DialogType type, const QList<Button>& buttons)
{
    QString prompt = QStringLiteral("[%1] %2\n").arg(title(type), text);
    for (int i = 0; i < buttons.size(); ++i)
        prompt += QStringLiteral("  %1) %2\n").arg(i + 1).arg(caption(buttons[i]));
    prompt += QStringLiteral("> ");
    write(prompt);
    QByteArray answer;
    // Reads bytes up to the line end, which is consumed but not kept; a last line that ends with
    // the input still counts as an answer.
    for (int c = std::fgetc(in_); c != EOF && c != '\n'; c = std::fgetc(in_))
        answer.append(char(c));
    if (answer.isEmpty() && std::feof(in_))
        return std::nullopt;
    const QString reply = QString::fromLocal8Bit(answer).trimmed();
    bool isNumber = false;
    const int n = reply.toInt(&isNumber);
    // The numbers shown start at 1: of two buttons, "2" picks buttons[1], while "3" matches
    // nothing and ends as no answer. The question is not asked again.
    if (isNumber && n >= 1 && n <= buttons.size())
        return buttons[n - 1];
    for (Button b : buttons)
        if (reply.compare(caption(b), Qt::CaseInsensitive) == 0)
            return b;
    return std::nullopt;
}

void ConsoleHost::showError(const QString& message)
{
    write(QStringLiteral("[Vantor] %1\n").arg(message));
}

bool ConsoleHost::showSplash(const QString& text)
{
    write(text + QLatin1Char('\n'));
    return true;
}

// A printed line cannot be taken back, so there is nothing to hide.
void ConsoleHost::hideSplash() { }

// Returns as soon as the text is written; no key press is awaited.
void ConsoleHost::showAbout(const QString& versionLine)
{
    write(QStringLiteral("Vantor\n"));
    if (!versionLine.isEmpty())
        write(versionLine + QLatin1Char('\n'));
}

} // namespace appgate
