// The catalogue's rules: installed and installable items, the update rule, conflicts,
// required tools and the selection.
#include <QRegularExpression>

#include <algorithm>

#include "deployment/common/InfFile.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/Routines.h"
#include "deployment/setupdesk/Catalogue.h"
#include "platform/core/Failure.h"
#include "platform/system/Settings.h"

namespace deploy
{

// ---- items

QString Item::witnessPath()
{
    // The drive and code placeholders are replaced before the registry references, so a registry
    // key may itself contain them.
    return catalogue().host.expandRegistry(catalogue().expandBasic(signature, driveLetter()));
}

// The witness is looked up afresh at each call, so the answer changes once an uninstallation or a
// kit command has run. An empty witness path counts as not installed.
bool Item::isInstalled()
{
    const QString path = witnessPath();
    return !path.isEmpty() && catalogue().host.fileExists(path);
}

// The text of an earlier call is cleared first, so reason tells only the latest result and names
// the first dependency that fails. The test recurses through the needed items, which relies on
// their links forming no cycle.
bool Item::isInstallable()
{
    reason.clear();
    // An installed dependency is satisfied as it is (a unique one cannot be installed
    // again, which must not bar what needs it); any other must be selected and installable.
    for (Item* needed : dependencies)
        if (!needed->isInstalled() && (needed->selectionState() != 1 || !needed->isInstallable())) {
            reason = QStringLiteral("(nécessite l'installation de \"") + needed->longName
                + QStringLiteral("\")");
            return false;
        }
    return true;
}

// ---- components

QString Component::driveLetter() const
{
    return app->driveLetter();
}

Catalogue& Component::catalogue() const
{
    return app->catalogue();
}

bool Component::isInstallable()
{
    if (!Item::isInstallable())
        return false;
    // The base test has already cleared reason. A component that is not unique may be selected
    // again over its installed copy.
    if (unique && isInstalled()) {
        reason = QStringLiteral(
            "Ce composant est déjà installé et il ne peut pas être installé deux fois");
        return false;
    }
    return true;
}

QString Component::expandedAction()
{
    QString text = catalogue().expandBasic(action, driveLetter());
    static const QRegularExpression environment(QStringLiteral("\\{%([^%}]*)%\\}"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    // The search resumes behind the inserted value, so a value is not expanded a second time. With
    // TEMP=C:\T, "{%TEMP%}\a.exe" becomes "C:\T\a.exe" and from becomes 4. An unset variable gives
    // an empty text.
    while ((match = environment.match(text, from)).hasMatch()) {
        const QString value = qEnvironmentVariable(match.captured(1).toLocal8Bit().constData());
        text.replace(match.capturedStart(), match.capturedLength(), value);
        from = match.capturedStart() + value.size();
    }
    // Registry references come last, so one brought in by an environment value is resolved too.
    return catalogue().host.expandRegistry(text);
}

QString Component::description()
{
    return catalogue().expandBasic(desc, driveLetter()) + QStringLiteral("\r\n\r\n") + reason;
}

// Selects one component by itself. Its dependencies are not pulled in, as selectWithDependencies()
// does, but must already be installed or selected. A refusal leaves the component unselected and
// returns nothing, so the caller has to read the state afterwards.
void Component::select(int state)
{
    if (state == 0) {
        chosen = false;
        return;
    }
    if (chosen || !isInstallable() || expandedAction().trimmed().isEmpty())
        return;
    // Counted before the selection, so that the application's warning is shown for its first
    // chosen component and not again for the next ones.
    const int chosenBefore = app->chosenCount();
    if (!app->checkUpdateAndConflictsFor())
        return;
    app->selectRequiredTools();
    if (!app->warningText.isEmpty() && chosenBefore == 0)
        catalogue().host.warning(app->warningText);
    chosen = true;
}

// The update rule and the conflicts are not tested here: Application::select() does that once for
// all its components before it calls this.
bool Component::selectWithDependencies()
{
    for (Item* item : dependencies) {
        // The cast is unchecked: the dependencies of a component must themselves be components.
        auto* needed = static_cast<Component*>(item);
        const auto& ofKind = app->current().components;
        // An installed dependency is left as it is. One that is already chosen still goes through
        // the recursion below, so that its own dependencies get chosen too.
        if (!needed->chosen && needed->isInstalled())
            continue;
        // A dependency that the current installation kind does not offer cannot be selected, and
        // the component that needs it then stays out as well.
        if (!needed->chosen && std::find(ofKind.begin(), ofKind.end(), needed) == ofKind.end())
            return false;
        if (!needed->selectWithDependencies())
            return false;
    }
    // The dependencies are installed or chosen by now, which isInstallable() requires. A component
    // whose action expands to nothing is not chosen.
    if (!chosen && isInstallable() && !expandedAction().trimmed().isEmpty())
        chosen = true;
    return chosen;
}

// ---- applications

KindDetail& Application::current()
{
    // The kind's value is the index, so InstallKind must stay within 0 to 3. Changing the
    // catalogue's kind changes the components, tools and size that the selection works on.
    return kinds[static_cast<int>(owner_.kind)];
}

QString Application::driveLetter() const
{
    // An empty result matters to the callers: without a drive no witness condition holds, and a
    // compulsory condition no longer bars the selection in isInstallable().
    if (group.isEmpty() || !owner_.parameters)
        return {};
    const ParamInstall::Group* found = owner_.parameters->group(group);
    return found ? found->drive : QString();
}

Component* Application::component(const QString& wanted)
{
    for (const auto& c : components)
        if (c->name == wanted)
            return c.get();
    return nullptr;
}

// Gives 0 when nothing is chosen, 1 when everything is and 2 for a mixture, by comparing each
// component with the first. States 1, 1, 0 give 2. An application with no component for the
// current kind gives 0.
int Application::selectionState() const
{
    const auto& ofKind = const_cast<Application*>(this)->current().components;
    if (ofKind.empty())
        return 0;
    const int first = ofKind.front()->selectionState();
    for (const Component* c : ofKind)
        if (c->selectionState() != first)
            return 2;
    return first;
}

bool Application::isInstalled()
{
    if (!Item::isInstalled())
        return false;
    // The version counts only when the entry both names one and asks for the check; otherwise the
    // presence of the witness is enough.
    if (version.trimmed().isEmpty() || !checkVersion)
        return true;
    return versionReaches(owner_.host.fileVersion(witnessPath()), version);
}

bool Application::isInstallable()
{
    if (!Item::isInstallable())
        return false;
    // An application with a compulsory condition is not open to free choice once its group has a
    // drive. It is refused without a reason text, and dropUninstallable() keeps it when its
    // condition holds.
    return compulsory.signature.isEmpty() || driveLetter().isEmpty();
}

bool Application::conditionHolds(const QString& condition)
{
    const QString drive = driveLetter();
    if (drive.isEmpty())
        return false;
    // Each path is expanded on its own after the condition has been split, so a replaced value
    // cannot be taken for an " AND " or " OR ".
    return evalCondition(condition, [&](const QString& path) {
        return owner_.host.fileExists(owner_.host.expandRegistry(owner_.expandBasic(path, drive)));
    });
}

bool Application::isCompulsory()
{
    return !compulsory.signature.trimmed().isEmpty() && conditionHolds(compulsory.signature);
}

bool Application::isProposed()
{
    return !proposed.signature.trimmed().isEmpty() && conditionHolds(proposed.signature);
}

bool Application::toolRequired()
{
    if (isInstalled())
        return false;
    for (const auto& entry : owner_.entries()) {
        const auto& tools = entry->current().tools;
        if (entry->chosenCount() > 0 && std::find(tools.begin(), tools.end(), this) != tools.end())
            return true;
    }
    return false;
}

int Application::componentCount()
{
    return static_cast<int>(current().components.size());
}

int Application::chosenCount()
{
    int count = 0;
    for (const Component* c : current().components)
        count += c->chosen ? 1 : 0;
    return count;
}

QString Application::chosenNames()
{
    QStringList names;
    for (const Component* c : current().components)
        if (c->chosen)
            names << c->displayName();
    return names.join(QStringLiteral(", "));
}

QString Application::archiveName()
{
    if (!current().zipUnst.isEmpty())
        return current().zipUnst;
    return zipUnst.isEmpty() ? name : zipUnst;
}

QString Application::description()
{
    QString text = longName;
    if (!version.trimmed().isEmpty())
        text += QStringLiteral("\r\nVersion : ") + version;
    const QString kindDesc = current().desc.trimmed().isEmpty()
        ? owner_.expandBasic(desc, driveLetter())
        : current().desc;
    text += QStringLiteral("\r\n\r\n") + kindDesc;
    if (!reason.trimmed().isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    for (const auto& c : components)
        if (!c->reason.isEmpty())
            text += QStringLiteral("\r\n\r\n") + c->reason;
    return text;
}

// A leading "{Unite}" is cut off (7 characters), since serverName() is given the drive separately:
// "{Unite}\base\a.gdb" is passed as "\base\a.gdb". Without a drive or a parameter set the expanded
// text is returned as it is.
QString Application::registeredValue(const RegisteredVariable& variable)
{
    // A password is a value of its own, not a file on the group's drive: it is registered
    // as the catalogue gives it (and the settings keep it as a secret).
    if (sys::Settings::isPasswordName(variable.name))
        return variable.value;
    QString value = variable.value;
    if (foldedName(value).startsWith(QLatin1String("{UNITE}")))
        value = value.mid(7);
    const QString drive = driveLetter();
    value = owner_.expandBasic(value, drive);
    if (!drive.isEmpty() && owner_.parameters)
        value = owner_.parameters->serverName(drive, value);
    return value;
}

QString Application::updateRefusal()
{
    if (forVersion.isEmpty())
        return {};
    // Presence of the witness: an older copy is exactly what an update kit looks for.
    if (!Item::isInstalled()) {
        // An empty entry in the list of versions means that the kit also accepts a machine where
        // nothing is installed yet.
        if (forVersion.contains(QString()))
            return {};
        return QStringLiteral("Ce programme d'installation est destiné\r\nà la mise à jour d'une "
                              "précédente version.\r\nOr, aucune version n'a été détectée sur ce "
                              "poste.");
    }
    const QString found = owner_.host.fileVersion(witnessPath());
    QStringList expected;
    for (const QString& item : forVersion) {
        if (item.trimmed().isEmpty())
            continue;
        // Reaching in both directions means equal. With 5.10 found and 5.9 expected, the first
        // test holds and the second does not, so the update is refused.
        if (!found.isEmpty() && versionReaches(found, item) && versionReaches(item, found))
            return {};
        expected << item;
    }
    return QStringLiteral("La version actuellement installée sur ce poste\r\nne peut pas être "
                          "mise à jour :\r\n\r\n  - Version(s) attendue(s) : ")
        + expected.join(QStringLiteral(", ")) + QStringLiteral("\r\n  - Version trouvée : ")
        + found;
}

// Conflicts are handled one at a time in catalogue order. When a later one is declined or fails,
// the applications already uninstalled stay uninstalled.
bool Application::removeConflicts()
{
    for (const Witness& conflict : conflicts) {
        if (!conditionHolds(conflict.signature))
            continue;
        if (!owner_.host.confirm(QStringLiteral("Avant d'installer \"") + longName
                + QStringLiteral("\",\r\nvous devez d'abord désinstaller \"") + conflict.name
                + QStringLiteral("\".\r\n\r\nVoulez-vous lancer la désinstallation maintenant ?")))
            return false;
        const QString manual = QStringLiteral("La désinstallation automatique de \"")
            + conflict.name
            + QStringLiteral("\"\r\nn'a pas pu être lancée...\r\n\r\nVeuillez procéder à une "
                             "désinstallation manuelle.");
        if (!owner_.host.uninstall) {
            owner_.host.error(
                QStringLiteral("Fichier de paramètres non renseigné.\r\n\r\n") + manual);
            return false;
        }
        try {
            owner_.host.uninstall(conflict.name);
        } catch (const core::Failure& f) {
            owner_.host.error(f.text().isEmpty() ? manual : f.text());
            return false;
        }
    }
    return true;
}

bool Application::checkUpdateAndConflictsFor()
{
    const QString refusal = updateRefusal();
    if (!refusal.isEmpty()) {
        owner_.host.information(refusal);
        return false;
    }
    return removeConflicts();
}

void Application::selectRequiredTools()
{
    for (Application* tool : current().tools) {
        if (tool->selectionState() == 1)
            continue;
        const QString path = tool->witnessPath();
        QString text;
        const qsizetype reg = path.indexOf(QStringLiteral("{reg:"), 0, Qt::CaseInsensitive);
        // A reference still present after the expansion is one that could not be resolved. For
        // "{reg:HKLM\A\B}\x.dll", reg is 0 and end is 13, so the 8 characters "HKLM\A\B" are
        // shown. Without a closing brace the rest of the path is taken.
        if (reg >= 0) {
            const qsizetype end = path.indexOf(QLatin1Char('}'), reg);
            text = QStringLiteral("Information manquante dans la base de registre :\r\n")
                + path.mid(reg + 5, end < 0 ? -1 : end - reg - 5);
        }
        // A tool without a witness path gives nothing to test, so it is not selected from here.
        if (path.isEmpty())
            continue;
        if (text.isEmpty() && owner_.host.fileExists(path)) {
            const QString found = owner_.host.fileVersion(path);
            if (tool->version.trimmed().isEmpty() || !tool->checkVersion
                || versionReaches(found, tool->version))
                continue;
            text = QStringLiteral("Mauvaise version de fichier\r\nFichier : ") + path
                + QStringLiteral("\r\nVersion attendue : ") + tool->version
                + QStringLiteral("\r\nVersion trouvée : ") + found;
        } else if (text.isEmpty())
            text = QStringLiteral("Fichier manquant :\r\n") + path + QStringLiteral("\r\n\r\n");
        owner_.host.message(QStringLiteral("L'outil \"") + tool->longName
            + QStringLiteral("\" va être installé :\r\n\r\n") + text);
        tool->select(1);
    }
}

// State 2 is a result of selectionState() and not a request, so it is ignored. A refused update or
// conflict turns the request into 0, which also clears components chosen earlier. Components whose
// dependencies fail stay out, so asking for 1 may end in state 2.
void Application::select(int state)
{
    auto& ofKind = current().components;
    if (ofKind.empty() || state == 2)
        return;
    const int chosenBefore = chosenCount();
    if (state == 1 && !checkUpdateAndConflictsFor())
        state = 0;
    for (Component* c : ofKind) {
        if (state == 1)
            c->selectWithDependencies();
        else
            c->chosen = false;
    }
    if (state == 1 && chosenCount() > 0) {
        selectRequiredTools();
        if (!warningText.isEmpty() && chosenBefore == 0)
            owner_.host.warning(warningText);
    }
}

// ---- the whole catalogue

void Catalogue::selectAll(int state)
{
    for (const auto& entry : entries_)
        entry->select(state);
}

int Catalogue::chosenComponents()
{
    int count = 0;
    for (const auto& entry : entries_)
        count += entry->chosenCount();
    return count;
}

QString Catalogue::chosenSize()
{
    qint64 total = 0;
    // A partly selected application counts with the full size of its kind, as sizes are not held
    // per component.
    for (const auto& entry : entries_)
        if (entry->selectionState() != 0)
            total += entry->current().size;
    return deploy::sizeAsText(total);
}

// Clearing one application can make another that depends on it uninstallable, hence the passes
// until nothing changes. Each change empties a selection and none is added, so the loop ends.
void Catalogue::dropUninstallable()
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (const auto& entry : entries_) {
            const int state = entry->selectionState();
            if ((state == 1 || state == 2) && !entry->isInstallable() && !entry->isCompulsory()) {
                entry->select(0);
                changed = true;
            }
        }
    }
}

bool Catalogue::singleUserOnly()
{
    int counted = 0;
    for (const auto& entry : entries_) {
        if (entry->tool || entry->name == QLatin1String("SAFEKEEP"))
            continue;
        ++counted;
        for (int k = 0; k < 4; ++k) {
            // Components must exist for the single-user kind and for no other. One entry with
            // server components, or with none for the single user, makes the answer false; so does
            // a catalogue with nothing but tools and SAFEKEEP.
            const bool has = !entry->kinds[k].components.empty();
            if (has != (k == static_cast<int>(InstallKind::SingleUser)))
                return false;
        }
    }
    return counted > 0;
}

} // namespace deploy
