#include "platform/system/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

SettingsFailure::SettingsFailure(const QString& file)
    : core::Failure(QStringLiteral("Echec lecture dans la base de registre\r\n") + file)
    , file_(file)
{
}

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

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kReadable
    = kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Creates a missing file empty with the given mode (and its folder, when made here, open
// to its owner, or to every reader for a readable file): QSettings keeps the mode of the
// file it rewrites.
void ensureFile(const QString& path, QFileDevice::Permissions mode)
{
    const QFileInfo info(path);
    if (info.exists())
        return;
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder)) {
        QFileDevice::Permissions folderMode
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        if (mode & QFileDevice::ReadOther)
            folderMode |= QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::ExeOther;
        QFile::setPermissions(folder, folderMode);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly, mode))
        file.close();
}

// One INI file read once, at its first use (again after Settings::reload() or when its
// path changes).
struct CachedFile {
    QString path;
    std::unique_ptr<Node> tree;

    Node* at(const QString& current)
    {
        if (!tree || path != current) {
            path = current;
            tree = readTree(path);
        }
        return tree.get();
    }
};

bool isMachineKey(const QString& key)
{
    const QStringList path = segments(key);
    return !path.isEmpty()
        && path.front().compare(QLatin1String("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive) == 0;
}

// A key of a tree, or null when it is missing.
const Node* keyIn(Node* root, const QString& keyPath)
{
    const std::vector<Node*> nodes = walk(root, segments(keyPath), false);
    return nodes.empty() ? nullptr : nodes.back();
}

// The user's settings and secrets files, the machine file, the administrator's secrets
// file and the shipped defaults, each read once. Writes go to a file and to its tree
// together.
struct Store {
    QMutex mutex;
    CachedFile settings;
    CachedFile secrets;
    CachedFile machine;
    CachedFile adminSecrets;
    std::unique_ptr<Node> defaults;

    Node* fileTree() { return settings.at(Settings::filePath()); }
    Node* secretsTree() { return secrets.at(Settings::secretsFilePath()); }
    Node* machineTree() { return machine.at(Settings::machineFilePath()); }
    Node* adminSecretsTree() { return adminSecrets.at(Settings::adminSecretsFilePath()); }

    // The key in the user's file and, for HKEY_LOCAL_MACHINE, in the machine file (either
    // may be null).
    std::pair<const Node*, const Node*> key(const QString& keyPath)
    {
        return { keyIn(fileTree(), keyPath),
            isMachineKey(keyPath) ? keyIn(machineTree(), keyPath) : nullptr };
    }

    Node* defaultsTree()
    {
        if (!defaults) {
            initDefaultsResource();
            defaults = readTree(QStringLiteral(":/torvel/settings-defaults.ini"));
        }
        return defaults.get();
    }

    // Applies the change to the file; throws SettingsFailure when the file does not take it.
    template <typename Change>
    static void write(
        const QString& path, Change change, QFileDevice::Permissions mode = kOwnerOnly)
    {
        ensureFile(path, mode);
        QSettings s(path, QSettings::IniFormat);
        change(s);
        s.sync();
        if (s.status() != QSettings::NoError)
            throw SettingsFailure(path);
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

QString Settings::secretsFilePath()
{
    const QString env = qEnvironmentVariable("TORVEL_SECRETS");
    if (!env.isEmpty())
        return env;
    return QFileInfo(filePath()).absoluteDir().filePath(QStringLiteral("secrets.ini"));
}

bool Settings::isPasswordName(const QString& name)
{
    // PASS names PASSWORD, MOTDEPASSE and MOTPASSE alike; MDP is the French short form
    // (SourceMDP, MdpAdmin).
    return name.contains(QLatin1String("PASS"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("PWD"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("MDP"), Qt::CaseInsensitive);
}

bool Settings::isSecret(const QString& key, const QString& name)
{
    // The Database key's passwords are named so; its cipher secret is not.
    return isPasswordName(name)
        || (segments(key).join(QLatin1Char('/')).compare(keys::Database, Qt::CaseInsensitive) == 0
            && name.compare(keys::CipherSecret, Qt::CaseInsensitive) == 0);
}

QString Settings::machineFilePath()
{
    const QString env = qEnvironmentVariable("TORVEL_MACHINE_REGISTRY");
    return env.isEmpty() ? QStringLiteral("/etc/torvel/registry.ini") : env;
}

QString Settings::adminSecretsFilePath()
{
    const QString env = qEnvironmentVariable("TORVEL_ADMIN_SECRETS");
    return env.isEmpty() ? QStringLiteral("/etc/torvel/admin-secrets.ini") : env;
}

void Settings::reload()
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    st.settings.tree.reset();
    st.secrets.tree.reset();
    st.machine.tree.reset();
    st.adminSecrets.tree.reset();
}

namespace
{

// The value as this site stores it: a secret in the administrator's secrets file, then the
// user's, then, as an earlier version may have written it, in the settings file; any other
// value in the user's file, then in the machine file. The store's mutex is held.
const std::pair<QString, QVariant>* stored(Store& st, const QString& key, const QString& name)
{
    if (Settings::isSecret(key, name)) {
        if (const auto* v = lookup(st.adminSecretsTree(), key, name))
            return v;
        if (const auto* v = lookup(st.secretsTree(), key, name))
            return v;
        return lookup(st.fileTree(), key, name);
    }
    if (const auto* v = lookup(st.fileTree(), key, name))
        return v;
    return isMachineKey(key) ? lookup(st.machineTree(), key, name) : nullptr;
}

// Writes to a file and its tree; a write the file refused leaves the tree to be read
// again from the file, so that memory never holds what the file does not.
template <typename Change>
void writeThrough(CachedFile& cached, const QString& file, Change change,
    QFileDevice::Permissions mode = kOwnerOnly)
{
    try {
        Store::write(file, change, mode);
    } catch (const SettingsFailure&) {
        cached.tree.reset();
        throw;
    }
}

void setIn(CachedFile& cached, const QString& file, const QString& key, const QString& name,
    const QVariant& value, QFileDevice::Permissions mode = kOwnerOnly)
{
    const std::vector<Node*> nodes = walk(cached.at(file), segments(key), true);
    auto& entry = nodes.back()->values[name.toCaseFolded()];
    if (entry.first.isEmpty())
        entry.first = name;
    entry.second = value;
    const QString path = joined(writtenPath(nodes), entry.first);
    writeThrough(
        cached, file, [&](QSettings& s) { s.setValue(path, value); }, mode);
}

bool removeFrom(CachedFile& cached, const QString& file, const QString& key, const QString& name,
    QFileDevice::Permissions mode = kOwnerOnly)
{
    const std::vector<Node*> nodes = walk(cached.at(file), segments(key), false);
    if (nodes.empty())
        return false;
    auto& values = nodes.back()->values;
    const auto it = values.find(name.toCaseFolded());
    if (it == values.end())
        return false;
    const QString path = joined(writtenPath(nodes), it->second.first);
    values.erase(it);
    prune(nodes);
    writeThrough(
        cached, file, [&](QSettings& s) { s.remove(path); }, mode);
    return true;
}

} // namespace

bool Settings::contains(const QString& key, const QString& name)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    return stored(st, key, name) != nullptr;
}

QVariant Settings::storedValue(const QString& key, const QString& name)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const auto* v = stored(st, key, name);
    return v ? v->second : QVariant();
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
    if (const auto* v = stored(st, key, name))
        return v->second;
    if (const auto* d = lookup(st.defaultsTree(), key, name))
        return d->second;
    return fallback;
}

void Settings::setValue(const QString& key, const QString& name, const QVariant& value, Layer layer)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const bool machine = layer == Layer::Machine && isMachineKey(key);
    if (isSecret(key, name)) {
        if (machine)
            setIn(st.adminSecrets, adminSecretsFilePath(), key, name, value);
        else
            setIn(st.secrets, secretsFilePath(), key, name, value);
        // A secret leaves the settings file where an earlier version wrote it.
        if (QFileInfo::exists(filePath()))
            removeFrom(st.settings, filePath(), key, name);
        return;
    }
    if (machine)
        setIn(st.machine, machineFilePath(), key, name, value, kReadable);
    else
        setIn(st.settings, filePath(), key, name, value);
}

bool Settings::remove(const QString& key, const QString& name, Layer layer)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    if (layer == Layer::Machine && isMachineKey(key)) {
        const bool fromSecrets
            = isSecret(key, name) && removeFrom(st.adminSecrets, adminSecretsFilePath(), key, name);
        return removeFrom(st.machine, machineFilePath(), key, name, kReadable) || fromSecrets;
    }
    const bool fromSecrets
        = isSecret(key, name) && removeFrom(st.secrets, secretsFilePath(), key, name);
    const bool fromSettings = removeFrom(st.settings, filePath(), key, name);
    return fromSecrets || fromSettings;
}

bool Settings::removeKey(const QString& key, Layer layer)
{
    const QStringList path = segments(key);
    if (path.isEmpty())
        return false;
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const bool machine = layer == Layer::Machine && isMachineKey(key);
    // The key goes from its settings file and, with the secrets it held, from the secrets
    // file of the same layer.
    const auto removeFromFile
        = [&](CachedFile& cached, const QString& file, QFileDevice::Permissions mode) {
              const std::vector<Node*> nodes = walk(cached.at(file), path, false);
              if (nodes.empty())
                  return false;
              const QString written = writtenPath(nodes);
              Node* parent = nodes[nodes.size() - 2];
              parent->keys.erase(nodes.back()->name.toCaseFolded());
              prune({ nodes.begin(), nodes.end() - 1 });
              writeThrough(
                  cached, file, [&](QSettings& s) { s.remove(written); }, mode);
              return true;
          };
    const bool fromSecrets = machine
        ? removeFromFile(st.adminSecrets, adminSecretsFilePath(), kOwnerOnly)
        : removeFromFile(st.secrets, secretsFilePath(), kOwnerOnly);
    const bool fromSettings = machine ? removeFromFile(st.machine, machineFilePath(), kReadable)
                                      : removeFromFile(st.settings, filePath(), kOwnerOnly);
    return fromSettings || fromSecrets;
}

bool Settings::keyExists(const QString& key)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const auto [user, machine] = st.key(key);
    return user || machine;
}

namespace
{

// The names of both layers, the user's spelling first, each once whatever its case.
template <typename Names> QStringList unionOf(const Node* user, const Node* machine, Names names)
{
    QStringList result;
    std::map<QString, bool> seen;
    for (const Node* n : { user, machine })
        if (n)
            for (const QString& name : names(n))
                if (seen.emplace(name.toCaseFolded(), true).second)
                    result << name;
    return result;
}

} // namespace

QStringList Settings::subKeys(const QString& key)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const auto [user, machine] = st.key(key);
    return unionOf(user, machine, [](const Node* n) {
        QStringList names;
        for (const auto& [folded, child] : n->keys)
            names << child->name;
        return names;
    });
}

QStringList Settings::valueNames(const QString& key)
{
    Store& st = store();
    QMutexLocker lock(&st.mutex);
    const auto [user, machine] = st.key(key);
    return unionOf(user, machine, [](const Node* n) {
        QStringList names;
        for (const auto& [folded, value] : n->values)
            names << value.first;
        return names;
    });
}

} // namespace sys
