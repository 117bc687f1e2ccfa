#pragma once
// The arguments of one call of a built-in method, and the values the methods give back.
#include "appgate/Interpreter.h"
#include "appgate/Methods.h"
#include "appgate/Tokeniser.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace appgate
{

// The arguments of one call, read one after the other from the line, and the way the trace
// log shows them.
class Call
{
public:
    Call(Interpreter& in, Tokeniser& t, int number)
        : in_(in)
        , t_(t)
        , number_(number)
    {
    }

    void open()
    {
        if (t_.next() != QLatin1String("("))
            in_.fail("Erreur de syntaxe (%1)");
    }

    QString text()
    {
        const Value v = argument();
        if (v.isInteger())
            in_.fail("Paramètre de type incorrect (%1)");
        shown << traced(v);
        return v.text;
    }

    qint32 number()
    {
        const Value v = argument();
        if (!v.isInteger())
            in_.fail("Paramètre de type incorrect (%1)");
        shown << traced(v);
        return v.number;
    }

    void end()
    {
        if (t_.next() != QLatin1String(")"))
            in_.fail("Fermeture de paramètres manquante (%1)");
    }

    QString display() const
    {
        return QString::fromLatin1(kMethodNames[std::size_t(number_ - 1)].display);
    }

    // Shows argument i as the method takes it; a secret stays masked.
    void reshow(int i, const QString& value)
    {
        if (!secretArguments_.at(i))
            shown[i] = traced(Value::string(value));
    }

    // Shows argument i as "****": the method keeps it as a secret.
    void conceal(int i) { shown[i] = traced(Value { Value::Type::String, {}, 0, true }); }

    // Whether an argument read so far is secret, or the call is made in a branch on a
    // secret: the result is then secret too.
    bool secret() const
    {
        return in_.hidden()
            || std::find(secretArguments_.begin(), secretArguments_.end(), true)
            != secretArguments_.end();
    }
    // Whether argument i is secret: read from a secret or computed from one, or passed in a
    // branch on a secret (which it would tell that the branch ran).
    bool secret(int i) const { return secretValue(i) || in_.hidden(); }
    // Whether argument i is itself read from a secret or computed from one.
    bool secretValue(int i) const { return secretArguments_.at(std::size_t(i)); }

    // The characters of the text arguments read so far.
    qsizetype carried() const { return carried_; }

    QStringList shown;
    QString separator = QStringLiteral(",");

private:
    Value argument()
    {
        if (!first_ && t_.next() != QLatin1String(","))
            in_.fail("Paramètre manquant (%1)");
        first_ = false;
        try {
            Value v = in_.evaluate(t_);
            secretArguments_.push_back(v.secret);
            carried_ += v.text.size();
            return v;
        } catch (const ScriptError& e) {
            if (e.limit)
                throw;
            in_.fail("Paramètre incorrect (%1)");
        }
    }

    Interpreter& in_;
    Tokeniser& t_;
    int number_;
    bool first_ = true;
    std::vector<bool> secretArguments_;
    qsizetype carried_ = 0;
};

inline const QString kTrue = QStringLiteral("TRUE");
inline const QString kFalse = QStringLiteral("FALSE");
inline const QString kError = QStringLiteral("!ERROR!");
inline const QString kNotAvailable = QStringLiteral("!N/A!");
inline const QString kUnknown = QStringLiteral("UNKNOWN");

inline Value text(const QString& s)
{
    return Value::string(s);
}

inline Value truth(bool ok)
{
    return Value::string(ok ? kTrue : kFalse);
}

inline bool isTrue(const QString& s)
{
    return s.toUpper() == kTrue;
}

inline QString upper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

} // namespace appgate
