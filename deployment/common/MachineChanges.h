#pragma once
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace deploy
{

// What the parameter file's dialogs change on the machine to find or make a kind's file:
// the folders and files they make, the machine values they set (the kind's drive, a
// folder's drive letter). setupdesk takes them back when its run ends without installing.
class MachineChanges
{
public:
    // Makes a folder with its missing parents, noting those it made; false when it cannot.
    bool makeFolder(const QString& path);
    // Notes a file made.
    void madeFile(const QString& path);
    // Sets a machine value (throws sys::SettingsFailure when the file refuses it), noting the
    // one it replaces.
    void setMachineValue(const QString& key, const QString& name, const QString& value);
    // Notes a machine value that was set without one before.
    void setNewMachineValue(const QString& key, const QString& name, const QString& value);
    bool empty() const { return folders_.isEmpty() && files_.isEmpty() && values_.empty(); }
    // Takes back what was noted, the last first: a value only while it holds what was set, a
    // folder only once empty. Forgets it all; a settings file that refuses the change throws
    // sys::SettingsFailure (what came before is taken back).
    void undo();

private:
    struct Value {
        QString key, name, set;
        std::optional<QString> former;
    };
    QStringList folders_, files_;
    std::vector<Value> values_;
};

} // namespace deploy
