#pragma once
#include <QString>

namespace appgate
{

// The value of a script expression: a string or a 32-bit signed integer. A value read from a
// secret, or computed from one (a part of it, its length, a method's result over it), is
// itself secret: the trace shows "****" in its place.
struct Value {
    enum class Type { String, Integer };

    Type type = Type::String;
    QString text;
    qint32 number = 0;
    bool secret = false;

    static Value string(QString s) { return Value { Type::String, std::move(s), 0 }; }
    static Value integer(qint32 n) { return Value { Type::Integer, {}, n }; }
    bool isInteger() const { return type == Type::Integer; }
};

// An error that ends the script. `message` is shown after "Vantor : ".
struct ScriptError {
    QString message;
    // A guard against a runaway script (step, depth or size limit): kept as it is where the
    // errors of an argument would be replaced by "Paramètre incorrect".
    bool limit = false;
};

} // namespace appgate
