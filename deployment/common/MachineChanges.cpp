/*
 * Keeps a journal of changes to the machine so that one call can take them back. The recording
 * methods append to three lists, shared with undo, which empties them, then removes files, folders
 * and settings in that order. Files go first because a folder that still holds one would stay.
 */
#include "deployment/common/MachineChanges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include "platform/system/Settings.h"

namespace deploy
{

bool MachineChanges::makeFolder(const QString& path)
{
    QStringList missing;
    // Must run before mkpath, which hides what was missing. Parents end up before children: for
    // /a/b/c with only /a present, /a/b then /a/b/c, which undo removes backwards.
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath());
         !QFileInfo::exists(folder) && !QDir(folder).isRoot();
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    if (!QDir().mkpath(path))
        return false;
    folders_ << missing;
    return true;
}

void MachineChanges::madeFile(const QString& path)
{
    files_ << QFileInfo(path).absoluteFilePath();
}

void MachineChanges::setMachineValue(const QString& key, const QString& name, const QString& value)
{
    // An absent value is noted as nullopt, so undo removes the name rather than writing an empty
    // text.
    const QVariant former
        = sys::Settings::contains(key, name) ? sys::Settings::value(key, name) : QVariant();
    sys::Settings::setValue(key, name, value, sys::Settings::Layer::Machine);
    values_.push_back(
        { key, name, value, former.isValid() ? std::optional(former.toString()) : std::nullopt });
}

void MachineChanges::setNewMachineValue(
    const QString& key, const QString& name, const QString& value)
{
    values_.push_back({ key, name, value, std::nullopt });
}

void MachineChanges::undo()
{
    const QStringList files = std::exchange(files_, {});
    const QStringList folders = std::exchange(folders_, {});
    std::vector<Value> values = std::exchange(values_, {});
    for (const QString& file : files)
        QFile::remove(file);
    for (qsizetype i = folders.size() - 1; i >= 0; --i)
        QDir().rmdir(folders.at(i)); // only an empty one goes
    // Newest first: a name set from A to B, then to C, goes back to B, then to A.
    for (auto v = values.rbegin(); v != values.rend(); ++v) {
        if (sys::Settings::value(v->key, v->name).toString() != v->set)
            continue; // changed since: no longer ours
        if (v->former)
            sys::Settings::setValue(v->key, v->name, *v->former, sys::Settings::Layer::Machine);
        else
            sys::Settings::remove(v->key, v->name, sys::Settings::Layer::Machine);
    }
}

} // namespace deploy
