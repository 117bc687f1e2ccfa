// The way a script calls a built-in method: the trace of the call, and the family of methods
// that carries it out.
#include "appgate/MethodCall.h"

#include <QDir>

namespace appgate
{

void Interpreter::note(Call& call, const QString& text)
{
    // What the system says of a call may repeat its arguments.
    log(call.display() + QStringLiteral(" : ") + (call.secret() ? QStringLiteral("****") : text));
}

void Interpreter::keepSecret(Call& call, int argument, const QString& value)
{
    call.conceal(argument);
    if (value.isEmpty())
        return;
    for (int i = 0; i < objects_.size(); ++i) {
        NamedObject& object = objects_.at(i);
        if (object.kind == NamedObject::Kind::Variable && !object.value.isInteger()
            && object.value.text == value)
            object.value.secret = true;
    }
}

void Interpreter::notePlace(const QString& place, bool secret)
{
    if (secret)
        secretPlaces_.insert(place);
    else
        secretPlaces_.remove(place);
}

std::optional<QString> Interpreter::localPath(const QString& path) const
{
    if (options_.sandbox.isEmpty())
        return path;
    const QString root = QDir::cleanPath(QDir(options_.sandbox).absolutePath());
    const QString p = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    if (p == root || p.startsWith(root + QLatin1Char('/')))
        return p;
    return std::nullopt;
}

Value Interpreter::callMethod(int number, Tokeniser& t)
{
    if (nesting_ >= options_.maxCallNesting)
        limit(QStringLiteral("Plus de %1 appels de méthodes imbriqués (%2)")
                  .arg(options_.maxCallNesting)
                  .arg(shownLine()));
    struct Nesting {
        int& depth;
        explicit Nesting(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Nesting() { --depth; }
    } nesting(nesting_);

    Call call(*this, t, number);
    Value result;
    if (Method(number) == Method::GetDriveType) {
        // Whatever goes wrong here, even in the arguments, only makes the kind unknown.
        try {
            call.open();
            result = getDriveType(call);
        } catch (const ScriptError& e) {
            if (e.limit)
                throw;
            result = text(kUnknown);
        }
    } else {
        call.open();
        result = dispatch(number, call);
    }
    result.secret = result.secret || call.secret();
    spend(call.carried() + result.text.size());
    // A method's work on files, settings or the system is not counted in steps.
    checkTime();
    log(QStringLiteral("Exécution méthode ") + call.display() + QLatin1Char('(')
        + call.shown.join(call.separator) + QStringLiteral(") = ") + traced(result));
    return result;
}

Value Interpreter::dispatch(int number, Call& call)
{
    if (number < 1 || std::size_t(number) > kMethodNames.size())
        fail("Commande inconnue (%1)");
    switch (kMethodNames[std::size_t(number - 1)].family) {
    case MethodFamily::Text:
        return textMethod(number, call);
    case MethodFamily::File:
        return fileMethod(number, call);
    case MethodFamily::System:
        return systemMethod(number, call);
    }
    fail("Commande inconnue (%1)");
}

} // namespace appgate
