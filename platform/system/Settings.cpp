#include "platform/system/Settings.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <map>
#include <memory>
#include <vector>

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

// One key of an INI file read in full: its subkeys and values by case-folded name, each
// keeping the name it was first written with.
struct Node {
    QString name;
    std::map<QString, std::unique_ptr<Node>> keys;
    std::map<QString, std::pair<QString, QVariant>> values;
};

QStringList segments(const QString& key)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return k.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

Node* subKey(Node* n, const QString& name, bool create)
{
    auto it = n->keys.find(name.toCaseFolded());
    if (it != n->keys.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto child = std::make_unique<Node>();
    child->name = name;
    return n->keys.emplace(name.toCaseFolded(), std::move(child)).first->second.get();
}

// The nodes from the root down to `path`, or an empty list when a key is missing.
std::vector<Node*> walk(Node* root, const QStringList& path, bool create)
{
    std::vector<Node*> nodes { root };
    for (const QString& seg : path) {
        Node* n = subKey(nodes.back(), seg, create);
        if (!n)
            return {};
        nodes.push_back(n);
    }
    return nodes;
}

// The path of a node as the file spells it.
QString writtenPath(const std::vector<Node*>& nodes)
{
    QStringList names;
    for (size_t i = 1; i < nodes.size(); ++i)
        names << nodes[i]->name;
    return names.join(QLatin1Char('/'));
}

QString joined(const QString& path, const QString& name)
{
    return path.isEmpty() ? name : path + QLatin1Char('/') + name;
}

// A key left without values or subkeys is gone from the file: it goes from the tree too.
void prune(const std::vector<Node*>& nodes)
{
    for (size_t i = nodes.size() - 1; i > 0; --i) {
        const Node* n = nodes[i];
        if (!n->keys.empty() || !n->values.empty())
            return;
        nodes[i - 1]->keys.erase(n->name.toCaseFolded());
    }
}

std::unique_ptr<Node> readTree(const QString& file)
{
    auto root = std::make_unique<Node>();
    QSettings s(file, QSettings::IniFormat);
    const QStringList all = s.allKeys();
    for (const QString& key : all) {
        QStringList path = key.split(QLatin1Char('/'));
        const QString name = path.takeLast();
        Node* n = walk(root.get(), path, true).back();
        n->values.try_emplace(name.toCaseFolded(), name, s.value(key));
    }
    return root;
}

const std::pair<QString, QVariant>* lookup(Node* root, const QString& key, const QString& name)
{
    const std::vector<Node*> nodes = walk(root, segments(key), false);
    if (nodes.empty())
        return nullptr;
    const auto it = nodes.back()->values.find(name.toCaseFolded());
    return it == nodes.back()->values.end() ? nullptr : &it->second;
}

// The settings file and the shipped defaults, each read once: the file at its first use
// (again after Settings::reload() or when TORVEL_REGISTRY names another file), the
// defaults at theirs. Writes go to the file and to the tree together.
struct Store {
    QMutex mutex;
    QString path;
    std::unique_ptr<Node> file;
    std::unique_ptr<Node> defaults;

    Node* fileTree()
    {
        const QString current = Settings::filePath();
        if (!file || path != current) {
            path = current;
            file = readTree(path);
        }
        return file.get();
    }

    // A key of the file, or null when it is missing.
    const Node* key(const QString& keyPath)
    {
        const std::vector<Node*> nodes = walk(fileTree(), segments(keyPath), false);
        return nodes.empty() ? nullptr : nodes.back();
    }

    Node* defaultsTree()
    {
        if (!defaults) {
            initDefaultsResource();
            defaults = readTree(QStringLiteral(":/torvel/settings-defaults.ini"));
        }
        return defaults.get();
    }

    template <typename Change> void write(Change change)
    {
        QSettings s(path, QSettings::IniFormat);
        change(s);
        s.sync();
    }
};

Store& store()
{
    static Store s;
    return s;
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

void Settings::reload()
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    st.file.reset();
}

bool Settings::contains(const QString& key, const QString& name)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    return lookup(st.fileTree(), key, name) != nullptr;
}

QVariant Settings::defaultValue(const QString& key, const QString& name)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const auto* v = lookup(st.defaultsTree(), key, name);
    return v ? v->second : QVariant();
}

QVariant Settings::value(const QString& key, const QString& name, const QVariant& fallback)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    if (const auto* v = lookup(st.fileTree(), key, name))
        return v->second;
    if (const auto* d = lookup(st.defaultsTree(), key, name))
        return d->second;
    return fallback;
}

void Settings::setValue(const QString& key, const QString& name, const QVariant& value)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const std::vector<Node*> nodes = walk(st.fileTree(), segments(key), true);
    auto& entry = nodes.back()->values[name.toCaseFolded()];
    if (entry.first.isEmpty())
        entry.first = name;
    entry.second = value;
    const QString path = joined(writtenPath(nodes), entry.first);
    st.write([&](QSettings& s) { s.setValue(path, value); });
}

bool Settings::remove(const QString& key, const QString& name)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const std::vector<Node*> nodes = walk(st.fileTree(), segments(key), false);
    if (nodes.empty())
        return false;
    auto& values = nodes.back()->values;
    const auto it = values.find(name.toCaseFolded());
    if (it == values.end())
        return false;
    const QString path = joined(writtenPath(nodes), it->second.first);
    values.erase(it);
    prune(nodes);
    st.write([&](QSettings& s) { s.remove(path); });
    return true;
}

bool Settings::removeKey(const QString& key)
{
    const QStringList path = segments(key);
    if (path.isEmpty())
        return false;
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const std::vector<Node*> nodes = walk(st.fileTree(), path, false);
    if (nodes.empty())
        return false;
    const QString written = writtenPath(nodes);
    Node* parent = nodes[nodes.size() - 2];
    parent->keys.erase(nodes.back()->name.toCaseFolded());
    prune({ nodes.begin(), nodes.end() - 1 });
    st.write([&](QSettings& s) { s.remove(written); });
    return true;
}

bool Settings::keyExists(const QString& key)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    return st.key(key) != nullptr;
}

QStringList Settings::subKeys(const QString& key)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    QStringList names;
    if (const Node* n = st.key(key))
        for (const auto& [folded, child] : n->keys)
            names << child->name;
    return names;
}

QStringList Settings::valueNames(const QString& key)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    QStringList names;
    if (const Node* n = st.key(key))
        for (const auto& [folded, value] : n->values)
            names << value.first;
    return names;
}

} // namespace sys
