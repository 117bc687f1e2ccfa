#include "platform/system/Settings.h"

#include <QDir>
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

} // namespace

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
    QSettings s(filePath(), QSettings::IniFormat);
    bool found = false;
    lookup(s, key, name, &found);
    return found;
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
    QSettings s(filePath(), QSettings::IniFormat);
    bool found = false;
    const QVariant v = lookup(s, key, name, &found);
    if (found)
        return v;
    const QVariant d = defaultValue(key, name);
    return d.isValid() ? d : fallback;
}

void Settings::setValue(const QString& key, const QString& name, const QVariant& value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    const int depth = enter(s, segments(key), true);
    QString k = matchKey(s, name);
    s.setValue(k.isEmpty() ? name : k, value);
    leave(s, depth);
    s.sync();
}

bool Settings::remove(const QString& key, const QString& name)
{
    QSettings s(filePath(), QSettings::IniFormat);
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
