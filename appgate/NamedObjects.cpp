/*
 * Stores the names in a vector in creation order, with a hash from name to index beside it. The
 * constructor enters the built-in methods and add appends the script's names after them. Nothing
 * is removed, so an index stays valid, but a reference lasts only until the vector grows.
 */
#include "appgate/NamedObjects.h"

#include "appgate/Methods.h"
#include "appgate/Tokeniser.h"

namespace appgate
{

NamedObjects::NamedObjects()
{
    objects_.reserve(kMethodNames.size() + 16);
    for (std::size_t i = 0; i < kMethodNames.size(); ++i) {
        const QString name = QString::fromLatin1(kMethodNames[i].name);
        // Taken before push_back, the size is the place the object is about to get: the first
        // method has index 0 but number 1.
        index_.insert(name, int(objects_.size()));
        objects_.push_back({ NamedObject::Kind::Method, name, Value::integer(qint32(i + 1)) });
    }
}

QString NamedObjects::checkName(const QString& name)
{
    const QString n = trimControls(name.toUpper());
    // The empty test comes first so that n[0] is not read on an empty name. "a_1" passes as "A_1";
    // "1A" and accented letters are refused.
    bool ok = !n.isEmpty() && n[0] >= QLatin1Char('A') && n[0] <= QLatin1Char('Z');
    for (QChar c : n)
        ok = ok
            && ((c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'));
    if (!ok)
        throw ScriptError { QStringLiteral("Identifiant incorrect") };
    return n;
}

NamedObject& NamedObjects::add(NamedObject::Kind kind, const QString& name)
{
    const QString n = checkName(name);
    // Methods share this index, so a variable named "length" is refused as a duplicate of LENGTH.
    if (index_.contains(n))
        throw ScriptError { QStringLiteral("Identifiant dupliqué %1").arg(n) };
    index_.insert(n, int(objects_.size()));
    objects_.push_back({ kind, n, Value::string({}) });
    return objects_.back();
}

int NamedObjects::indexOf(const QString& name) const
{
    // Expects upper case: "COPYFILE" gives 15, "copyfile" gives -1.
    return index_.value(name, -1);
}

NamedObject& NamedObjects::at(int index)
{
    if (index < 0 || index >= size())
        throw ScriptError { QStringLiteral("Index hors limites") };
    return objects_[std::size_t(index)];
}

const NamedObject& NamedObjects::at(int index) const
{
    if (index < 0 || index >= size())
        throw ScriptError { QStringLiteral("Index hors limites") };
    return objects_[std::size_t(index)];
}

const NamedObject& NamedObjects::label(const QString& name) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw ScriptError { QStringLiteral("Identifiant non défini %1").arg(name) };
    const NamedObject& object = at(index);
    if (object.kind != NamedObject::Kind::Label)
        throw ScriptError { QStringLiteral("Identifiant de saut inconnu %1").arg(name) };
    return object;
}

} // namespace appgate
