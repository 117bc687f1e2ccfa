#pragma once
#include "appgate/Value.h"

#include <QHash>
#include <QString>
#include <vector>

namespace appgate
{

// One named thing of a script.
struct NamedObject {
    enum class Kind { Variable = 0, Constant = 1, Label = 2, Method = 3 };

    Kind kind;
    QString name; // upper case
    Value value; // a variable's value, a constant, a label's line, a method's number
};

// Every name of a script, in the order of creation; the 49 built-in methods come first.
class NamedObjects
{
public:
    NamedObjects();

    // The name upper-cased and trimmed; it must be a letter A to Z followed by letters A to Z,
    // digits and "_". Throws "Identifiant incorrect".
    static QString checkName(const QString& name);

    // Appends a new object whose value is the empty string; throws on a bad or taken name.
    NamedObject& add(NamedObject::Kind kind, const QString& name);
    // The index of the object of exactly that name, or -1.
    int indexOf(const QString& name) const;
    NamedObject& at(int index);
    const NamedObject& at(int index) const;
    // The label of that name; throws when there is none.
    const NamedObject& label(const QString& name) const;
    int size() const { return int(objects_.size()); }

private:
    std::vector<NamedObject> objects_;
    QHash<QString, int> index_;
};

} // namespace appgate
