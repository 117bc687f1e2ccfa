// The catalogue: its files, the texts of its entries and the helpers of its rules.
#include "deployment/setupdesk/Catalogue.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

#include "deployment/common/InfFile.h"
#include "deployment/common/ParamInstall.h"
#include "platform/core/Failure.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Settings.h"
#include "platform/system/Version.h"

namespace deploy
{

namespace
{

// Reads the catalogue file into Application entries, completes each from its own INF file, and
// supplies the helpers and session values that installation rules rely on. load() takes the groups
// first, then the tools, then the applications, so that readInf() can link an application to tools
// already present; dependencies between entries are resolved once all of them exist. Access to the
// machine and questions to the user pass through the callbacks of CatalogueHost. The establishment
// code is settled on first need, then shared by the whole session until clearCode().
const QString kindSections[4] = { QStringLiteral("Serveur"), QStringLiteral("Client"),
    QStringLiteral("Monoposte"), QStringLiteral("Administrateur") };

// Turns the <CRLF> marker, in any letter case, into a real line break. The text is taken by value,
// so the caller's string stays as it was.
QString withLineBreaks(QString text)
{
    return text.replace(QStringLiteral("<CRLF>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
}

// "{reg:HKEY_LOCAL_MACHINE\SOFTWARE\X\Value}": the value of the machine settings.
QString expandSettings(const QString& text)
{
    QString out = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = out.indexOf(QStringLiteral("{reg:"), from, Qt::CaseInsensitive);
        if (start < 0)
            return out;
        const qsizetype end = out.indexOf(QLatin1Char('}'), start);
        if (end < 0)
            return out;
        // The 5 skips "{reg:". With "{reg:ROOT\A\B}" the path becomes ROOT/A/B, then splits at the
        // last slash into the key ROOT/A and the value name B.
        QString path = out.mid(start + 5, end - start - 5);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
        // A path without any separator has no key to look in, so it counts as a missing value.
        const QVariant value
            = cut < 0 ? QVariant() : sys::Settings::value(path.left(cut), path.mid(cut + 1));
        if (!value.isValid()) {
            from = end + 1; // left as it is, so that the caller sees what is missing
            continue;
        }
        const QString text = value.toString();
        out.replace(start, end - start + 1, text);
        // The search resumes after the inserted text, so a value that itself contains "{reg:" is
        // not expanded again and cannot make the loop endless.
        from = start + text.size();
    }
}

} // namespace

// Maps a path that starts with a drive letter through onDrive(), which gets the letter and the
// rest separately: "C:/x" is passed as "C" and "/x". A drive without a mapping, or a path without
// a drive, comes back unchanged.
QString machinePath(const QString& path)
{
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) {
        const QString mapped = onDrive(path.left(1), path.mid(2));
        return mapped.isEmpty() ? path : mapped;
    }
    return path;
}

// Builds a host that reads the real files and settings but has no user interface. Callers that can
// talk to the user replace the message and question callbacks.
CatalogueHost CatalogueHost::machine()
{
    CatalogueHost host;
    host.fileExists = [](const QString& path) { return QFileInfo::exists(machinePath(path)); };
    host.fileVersion = [](const QString& path) {
        const sys::FileVersion version = sys::FileVersion::read(machinePath(path));
        // An unreadable version gives an empty string, not a failure.
        if (version.error != sys::FileVersion::Read)
            return QString();
        return version.fileVersion.section(QLatin1Char('.'), 0, 2);
    };
    host.expandRegistry = expandSettings;
    // Empty functions rather than unset ones, since calling an unset std::function throws.
    host.information = host.warning = host.error = host.message = [](const QString&) {};
    // Without anyone to answer, a confirmation counts as refused and the code stays blank.
    host.confirm = [](const QString&) { return false; };
    host.askCode = [](const QStringList&) { return QString(); };
    return host;
}

// Evaluates terms joined by AND and OR strictly from left to right, without precedence: "A OR B
// AND C" means (A OR B) AND C. Each term is handed to exists(), and "<>" in front of it reverses
// the answer. An empty condition is false.
bool evalCondition(const QString& condition, const std::function<bool(const QString&)>& exists)
{
    if (condition.isEmpty())
        return false;
    // Text shorter than five characters counts as true without any term being tested.
    if (condition.size() < 5)
        return true;
    QString rest = condition.trimmed();
    bool value = false;
    bool first = true;
    QString pending; // the operator before the term being read
    while (true) {
        // The operators are recognised only in capitals and with a space on both sides; the
        // nearest one ends the current term.
        const qsizetype andAt = rest.indexOf(QStringLiteral(" AND "));
        const qsizetype orAt = rest.indexOf(QStringLiteral(" OR "));
        qsizetype at = -1;
        QString op;
        if (andAt >= 0 && (orAt < 0 || andAt < orAt)) {
            at = andAt;
            op = QStringLiteral("AND");
        } else if (orAt >= 0) {
            at = orAt;
            op = QStringLiteral("OR");
        }
        const QString term = (at < 0 ? rest : rest.left(at)).trimmed();
        if (!term.isEmpty()) {
            const qsizetype notAt = term.indexOf(QStringLiteral("<>"));
            // Every term that is not blank is tested, even when the result is already settled, so
            // exists() should be cheap and without side effects.
            const bool holds = notAt >= 0 ? !exists(term.mid(notAt + 2).trimmed()) : exists(term);
            if (first)
                value = holds;
            else if (pending == QLatin1String("AND"))
                value = value && holds;
            else
                value = value || holds;
            // Set only after a real term: a blank one is skipped and leaves the value alone.
            first = false;
        }
        if (at < 0)
            return value;
        pending = op;
        // The 2 covers the spaces around the operator. In "A AND B" the match is at 1, so the rest
        // starts at 1 + 3 + 2 = 6, which is "B".
        rest = rest.mid(at + op.size() + 2);
    }
}

// Converts a size with a two-letter unit into bytes, in steps of 1024. "1,5 MO" gives 1.5 x
// 1048576 = 1572864. A missing or unknown unit, or a number that cannot be read, gives 0, so 0 may
// also mean an unknown size.
qint64 sizeOfText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() < 2)
        return 0;
    const QString unit = trimmed.right(2);
    const QString folded = foldedName(unit);
    double factor = 0;
    if (folded == QLatin1String("KO"))
        factor = 1024.0;
    else if (folded == QLatin1String("MO"))
        factor = 1024.0 * 1024.0;
    else if (folded == QLatin1String("GO"))
        factor = 1024.0 * 1024.0 * 1024.0;
    else
        return 0;
    QString number = trimmed;
    // Removes the unit as it was typed, not its folded form, because the number still has the
    // original letters.
    number.remove(unit);
    bool ok = false;
    const double value = number.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? static_cast<qint64>(std::trunc(value * factor)) : 0;
}

// Equal versions count as reached.
bool versionReaches(const QString& installed, const QString& required)
{
    return sys::compareVersions(installed, required) >= 0;
}

// ---- the catalogue's files

Catalogue::Catalogue(CatalogueHost h)
    : host(std::move(h))
{
}

// Compares names exactly, case included, and returns the first match or null. The catalogue keeps
// ownership, and load() destroys the entries, so the pointer must not be held across a reload.
Application* Catalogue::find(const QString& name) const
{
    for (const auto& entry : entries_)
        if (entry->name == name)
            return entry.get();
    return nullptr;
}

// Returns the long name of a group, or the given name when the group is unknown or its long name
// is blank. The lookup goes by folded name.
QString Catalogue::groupLabel(const QString& group) const
{
    const auto it = groupLabels_.find(foldedName(group));
    return it == groupLabels_.end() || it->second.trimmed().isEmpty() ? group : it->second;
}

void Catalogue::load(const QString& file)
{
    // Emptied before reading, so a file that cannot be loaded leaves no entries of the previous
    // one.
    entries_.clear();
    InfFile inf;
    try {
        inf.load(file);
    } catch (const core::Failure&) {
        return; // an empty catalogue
    }
    const QString folder = QFileInfo(file).absolutePath();
    std::map<QString, int> order;
    groupLabels_.clear();
    if (inf.selectSection(QStringLiteral("Groupes")))
        for (int i = 0; i < inf.lineCount(); ++i) {
            const QString name = inf.field(i, QStringLiteral("Nom"));
            order[name] = inf.field(i, QStringLiteral("Ordre")).toInt();
            groupLabels_[foldedName(name)] = inf.field(i, QStringLiteral("NomLong"));
            // The parameters are optional; when present, they learn the groups they lack.
            if (parameters && !parameters->group(name))
                parameters->addGroup(name, {});
        }
    // The rank runs on across both sections, which places the tools ahead of the applications
    // wherever it decides the order.
    int rank = 0;
    for (const QString& section : { QStringLiteral("Outils"), QStringLiteral("Applications") }) {
        if (!inf.selectSection(section))
            continue;
        const int count = inf.lineCount();
        const QStringList lines = inf.lines();
        for (int i = 0; i < count; ++i) {
            // Each entry is allocated on its own, so the raw pointers kept as dependencies, tools
            // and component owners stay valid while the vector grows or is sorted.
            auto app = std::make_unique<Application>(*this);
            app->rank = ++rank;
            app->name = InfFile::fieldOf(lines.at(i), QStringLiteral("Nom"));
            const QString group = InfFile::fieldOf(lines.at(i), QStringLiteral("Groupe"));
            // A group that the catalogue does not declare is ignored, and the entry stays without
            // one.
            if (order.count(group))
                app->group = group;
            app->tool = section == QLatin1String("Outils");
            entries_.push_back(std::move(app));
            QString info = InfFile::fieldOf(lines.at(i), QStringLiteral("Info"));
            // The Info path is relative to the catalogue's folder, with backslashes accepted. The
            // entry is already in entries_ at this point, which is why readInf() has to skip it
            // when it looks for tools.
            if (!info.isEmpty())
                readInf(*entries_.back(), QDir(folder).filePath(info.replace('\\', '/')));
        }
    }
    // Done after both sections, since a line may name entries in either. The names compared are
    // those set by the entries' own INF files where these give one; a line with an unknown name is
    // dropped.
    if (inf.selectSection(QStringLiteral("Dependances")))
        for (int i = 0; i < inf.lineCount(); ++i) {
            Application* app = find(inf.field(i, QStringLiteral("Application")));
            Application* needed = find(inf.field(i, QStringLiteral("Requiert")));
            if (app && needed)
                app->dependencies.push_back(needed);
        }
    std::stable_sort(entries_.begin(), entries_.end(), [&](const auto& a, const auto& b) {
        if (!a->group.isEmpty() && !b->group.isEmpty() && order[a->group] != order[b->group])
            return order[a->group] < order[b->group];
        return a->rank < b->rank;
    });
}

// Completes an entry from its own INF file. When the file does not exist, the entry keeps what the
// catalogue said and its infFile stays empty.
void Catalogue::readInf(Application& app, const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    app.infFile = path;
    InfFile inf;
    inf.load(path);
    // Calls the given function for each line of a section and does nothing when the section is
    // absent.
    const auto lineFields = [&](const QString& section, const auto& each) {
        if (inf.selectSection(section)) {
            const QStringList lines = inf.lines();
            for (const QString& line : lines)
                each(line);
        }
    };
    // Only the variables marked for registration are kept; the others are passed over.
    lineFields(QStringLiteral("Variables"), [&](const QString& line) {
        if (foldedName(InfFile::fieldOf(line, QStringLiteral("Register"))) == QLatin1String("O"))
            app.registered.push_back({ InfFile::fieldOf(line, QStringLiteral("Nom")),
                InfFile::fieldOf(line, QStringLiteral("Valeur")) });
    });
    if (inf.selectSection(QStringLiteral("Application"))) {
        // Replaces the name read from the catalogue, so later lookups through find() use this one.
        app.name = inf.value(QStringLiteral("Nom"));
        app.longName = inf.value(QStringLiteral("NomLong"));
        app.version = inf.value(QStringLiteral("Version"));
        app.checkVersion = foldedName(inf.value(QStringLiteral("CtrlVer"))) == QLatin1String("O");
        app.desc = withLineBreaks(inf.value(QStringLiteral("Desc")));
        app.signature = inf.value(QStringLiteral("Signature"));
        const QString forVersion = inf.value(QStringLiteral("PourVersion"));
        // The test above matters: splitting an empty text would give one empty version instead of
        // none. Quotes and blanks are dropped, so "1.0"; "1.1" gives 1.0 and 1.1.
        if (!forVersion.isEmpty())
            for (QString item : forVersion.split(QLatin1Char(';')))
                app.forVersion << item.remove(QLatin1Char('"')).trimmed();
        app.zipUnst = inf.value(QStringLiteral("ZipUnst"));
        app.freeRemoval = foldedName(inf.value(QStringLiteral("SupprLibre"))) == QLatin1String("O");
        app.warningText = withLineBreaks(inf.value(QStringLiteral("Avertissement")));
    }
    lineFields(QStringLiteral("Suppressions"), [&](const QString& line) {
        app.conflicts.push_back({ InfFile::fieldOf(line, QStringLiteral("Nom")),
            InfFile::fieldOf(line, QStringLiteral("Signature")), {} });
    });
    // Both sections have the same layout, so one body fills either member through its pointer.
    for (auto [section, witness] :
        { std::pair { QStringLiteral("InstallObligatoire"), &app.compulsory },
            std::pair { QStringLiteral("InstallConseillee"), &app.proposed } })
        if (inf.selectSection(section)) {
            witness->signature = inf.value(QStringLiteral("Signature"));
            witness->forVersion = inf.value(QStringLiteral("PourVersion")).split(QLatin1Char(';'));
        }
    lineFields(QStringLiteral("Composants"), [&](const QString& line) {
        auto component = std::make_unique<Component>();
        component->app = &app;
        component->name = InfFile::fieldOf(line, QStringLiteral("Nom"));
        component->longName = InfFile::fieldOf(line, QStringLiteral("NomLong"));
        component->action = InfFile::fieldOf(line, QStringLiteral("Action"));
        component->desc = withLineBreaks(InfFile::fieldOf(line, QStringLiteral("Desc")));
        component->signature = InfFile::fieldOf(line, QStringLiteral("Signature"));
        // Uniqueness is kept only for a component that has a signature.
        component->unique = !component->signature.isEmpty()
            && InfFile::fieldOf(line, QStringLiteral("Unique")) == QLatin1String("O");
        app.components.push_back(std::move(component));
    });
    // k indexes both kindSections and app.kinds, so the order of the names there must follow the
    // order of the kinds.
    for (int k = 0; k < 4; ++k) {
        if (!inf.selectSection(kindSections[k]))
            continue;
        KindDetail& detail = app.kinds[k];
        detail.desc = withLineBreaks(inf.value(QStringLiteral("Desc")));
        detail.size = sizeOfText(inf.value(QStringLiteral("Taille")));
        detail.zipUnst = inf.value(QStringLiteral("ZipUnst"));
        detail.beforeUnst = inf.value(QStringLiteral("AvantUnst"));
        detail.afterUnst = inf.value(QStringLiteral("ApresUnst"));
        const QString names = inf.value(QStringLiteral("Composants"));
        for (const auto& component : app.components)
            if (!component->name.isEmpty() && names.contains(component->name))
                detail.components.push_back(component.get());
        const QString needs = foldedName(inf.value(QStringLiteral("Requiert")));
        // Only entries read so far are visible: an application can find any tool, while a tool
        // finds only those listed above it.
        for (const auto& entry : entries_)
            if (entry->tool && entry.get() != &app && !entry->name.isEmpty()
                && needs.contains(foldedName(entry->name)))
                detail.tools.push_back(entry.get());
    }
    // Comes after the components have been read, because both ends of a dependency are looked up
    // among them.
    lineFields(QStringLiteral("Dependances"), [&](const QString& line) {
        Component* component = app.component(InfFile::fieldOf(line, QStringLiteral("Composant")));
        Component* needed = app.component(InfFile::fieldOf(line, QStringLiteral("Requiert")));
        if (component && needed)
            component->dependencies.push_back(needed);
    });
}

// ---- the session's values

QString Catalogue::expandBasic(const QString& text, const QString& drive)
{
    QString out = text;
    out.replace(QStringLiteral("{Unite}"), drive);
    // Tested first because establishmentCode() may put a question to the user, which a text
    // without {Code} must not cause.
    if (out.contains(QStringLiteral("{Code}")))
        out.replace(QStringLiteral("{Code}"), establishmentCode());
    return out;
}

// Returns the code of the session, choosing it on first use: a single known establishment is taken
// without asking, otherwise the host is asked. The answer may be empty.
QString Catalogue::establishmentCode()
{
    if (!sessionCode.isEmpty())
        return sessionCode;
    QString code;
    const QStringList codes = parameters ? parameters->establishments : QStringList();
    if (codes.size() == 1)
        code = codes.first();
    else {
        code = host.askCode(codes).trimmed();
        // A typed code is added to the parameters only when they held none; a choice among several
        // lasts just for the session.
        if (codes.isEmpty() && !code.isEmpty() && parameters) {
            parameters->establishments << code;
            parameters->establishments.sort();
            // The code serves the session all the same; a set that cannot be written asks
            // it again at the next run, and the journal says why.
            try {
                parameters->save();
            } catch (const core::Failure& f) {
                log(f.text());
            }
        }
    }
    // The session has no code here, so this holds only for a non-empty one. An empty answer
    // notifies nobody, and the next call asks again.
    if (code != sessionCode) {
        // Stored before the callback, so that a listener calling establishmentCode() gets the code
        // at once.
        sessionCode = code;
        if (onCodeChosen)
            onCodeChosen();
    }
    return sessionCode;
}

// Makes the next use choose the code again. The callback runs even if no code was set.
void Catalogue::clearCode()
{
    sessionCode.clear();
    if (onCodeCleared)
        onCodeCleared();
}

void Catalogue::log(const QString& line)
{
    // Added before the notification, so a listener that reads the journal finds the line there.
    journal << line;
    if (onJournal)
        onJournal(line);
}

// Gives the first free name for today in the folder, creating the folder if needed: on 7 March the
// first is 03070001.txt. It does not create the file, so a second call returns the same name until
// someone does. The result is empty if the folder cannot be made or all 9999 numbers are taken.
QString Catalogue::journalName(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return {};
    // The year is not part of the name, so files left from the same day of another year also
    // occupy numbers.
    const QString day = QDate::currentDate().toString(QStringLiteral("MMdd"));
    for (int n = 1; n <= 9999; ++n) {
        const QString name
            = QDir(folder).filePath(day + QStringLiteral("%1.txt").arg(n, 4, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(name))
            return name;
    }
    return {};
}

} // namespace deploy
