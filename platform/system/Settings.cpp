#include "platform/system/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// The shipped defaults live in a resource of this static library: it must be
// registered by name, from outside any namespace.
static void initDefaultsResource()
{
    Q_INIT_RESOURCE(system);
}

namespace sys
{
namespace
{

QStringList segments(const QString& key)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return k.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Walks down the groups of `s`, matching each segment without regard to case.
// With `create`, missing segments are entered as given; otherwise returns the number
// of groups entered, or -1 when a segment is missing.
int enter(QSettings& s, const QStringList& path, bool create)
{
    int depth = 0;
    for (const QString& seg : path) {
        QString found;
        const QStringList groups = s.childGroups();
        for (const QString& g : groups)
            if (g.compare(seg, Qt::CaseInsensitive) == 0) {
                found = g;
                break;
            }
        if (found.isEmpty()) {
            if (!create) {
                for (int i = 0; i < depth; ++i)
                    s.endGroup();
                return -1;
            }
            found = seg;
        }
        s.beginGroup(found);
        ++depth;
    }
    return depth;
}

void leave(QSettings& s, int depth)
{
    for (int i = 0; i < depth; ++i)
        s.endGroup();
}

QString matchKey(const QSettings& s, const QString& name)
{
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return {};
}

QVariant lookup(QSettings& s, const QString& key, const QString& name, bool* found)
{
    *found = false;
    const int depth = enter(s, segments(key), false);
    if (depth < 0)
        return {};
    const QString k = matchKey(s, name);
    QVariant v;
    if (!k.isEmpty()) {
        v = s.value(k);
        *found = true;
    }
    leave(s, depth);
    return v;
}

// Creates a missing file empty, readable and writable by its owner only (and its folder,
// when made here, open to its owner only): QSettings keeps the mode of the file it
// rewrites.
void ensurePrivateFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return;
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        file.close();
}

// The file that holds a value: the secrets file for a secret, else the settings file.
QString fileOf(const QString& key, const QString& name)
{
    return Settings::isSecret(key, name) ? Settings::secretsFilePath() : Settings::filePath();
}

} // namespace

QString Settings::secretsFilePath()
{
    const QString env = qEnvironmentVariable("TORVEL_SECRETS");
    if (!env.isEmpty())
        return env;
    return QFileInfo(filePath()).absoluteDir().filePath(QStringLiteral("secrets.ini"));
}

bool Settings::isSecret(const QString& key, const QString& name)
{
    return segments(key).join(QLatin1Char('/')).compare(keys::Database, Qt::CaseInsensitive) == 0
        && (name.compare(keys::DatabasePassword, Qt::CaseInsensitive) == 0
            || name.compare(keys::ServerAdminPassword, Qt::CaseInsensitive) == 0);
}

QVariant Settings::storedValue(const QString& key, const QString& name)
{
    bool found = false;
    if (isSecret(key, name)) {
        QSettings secrets(secretsFilePath(), QSettings::IniFormat);
        const QVariant v = lookup(secrets, key, name, &found);
        if (found)
            return v;
    }
    // A secret written by an earlier version may still stand in the settings file.
    QSettings s(filePath(), QSettings::IniFormat);
    const QVariant v = lookup(s, key, name, &found);
    return found ? v : QVariant();
}

QString Settings::filePath()
{
    const QString env = qEnvironmentVariable("TORVEL_REGISTRY");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("torvel/registry.ini"));
}

bool Settings::contains(const QString& key, const QString& name)
{
    return storedValue(key, name).isValid();
}

QVariant Settings::defaultValue(const QString& key, const QString& name)
{
    initDefaultsResource();
    QSettings s(QStringLiteral(":/torvel/settings-defaults.ini"), QSettings::IniFormat);
    bool found = false;
    return lookup(s, key, name, &found);
}

QVariant Settings::value(const QString& key, const QString& name, const QVariant& fallback)
{
    const QVariant v = storedValue(key, name);
    if (v.isValid())
        return v;
    const QVariant d = defaultValue(key, name);
    return d.isValid() ? d : fallback;
}

void Settings::setValue(const QString& key, const QString& name, const QVariant& value)
{
    const QString path = fileOf(key, name);
    ensurePrivateFile(path);
    {
        QSettings s(path, QSettings::IniFormat);
        const int depth = enter(s, segments(key), true);
        QString k = matchKey(s, name);
        s.setValue(k.isEmpty() ? name : k, value);
        leave(s, depth);
        s.sync();
    }
    // A secret leaves the settings file where an earlier version wrote it.
    if (path != filePath() && QFileInfo::exists(filePath()))
        removeFrom(filePath(), key, name);
}

bool Settings::remove(const QString& key, const QString& name)
{
    const bool fromSecrets = isSecret(key, name) && removeFrom(secretsFilePath(), key, name);
    const bool fromSettings = removeFrom(filePath(), key, name);
    return fromSecrets || fromSettings;
}

bool Settings::removeFrom(const QString& path, const QString& key, const QString& name)
{
    QSettings s(path, QSettings::IniFormat);
    const int depth = enter(s, segments(key), false);
    if (depth < 0)
        return false;
    const QString k = matchKey(s, name);
    if (!k.isEmpty())
        s.remove(k);
    leave(s, depth);
    s.sync();
    return !k.isEmpty();
}

bool Settings::removeKey(const QString& key)
{
    QStringList path = segments(key);
    if (path.isEmpty())
        return false;
    const QString last = path.takeLast();
    QSettings s(filePath(), QSettings::IniFormat);
    const int depth = enter(s, path, false);
    if (depth < 0)
        return false;
    QString found;
    for (const QString& g : s.childGroups())
        if (g.compare(last, Qt::CaseInsensitive) == 0)
            found = g;
    if (!found.isEmpty())
        s.remove(found);
    leave(s, depth);
    s.sync();
    return !found.isEmpty();
}

bool Settings::keyExists(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    const int depth = enter(s, segments(key), false);
    if (depth < 0)
        return false;
    leave(s, depth);
    return true;
}

QStringList Settings::subKeys(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    const int depth = enter(s, segments(key), false);
    if (depth < 0)
        return {};
    const QStringList groups = s.childGroups();
    leave(s, depth);
    return groups;
}

QStringList Settings::valueNames(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    const int depth = enter(s, segments(key), false);
    if (depth < 0)
        return {};
    const QStringList names = s.childKeys();
    leave(s, depth);
    return names;
}

} // namespace sys
