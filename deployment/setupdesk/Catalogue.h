#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "deployment/common/Uninstaller.h"

namespace deploy
{

class ParamInstall;
class Catalogue;
class Application;

// What the catalogue asks of the machine and of the user. Every member has a working
// default (the files of this machine, no questions asked: confirm answers No); the wizard
// sets the boxes, the tests set what they need.
struct CatalogueHost {
    // Whether a file exists; a path "X:\..." is looked up under the drive's mount point.
    std::function<bool(const QString&)> fileExists;
    // The version of a program file without its build field ("5.0.2"), empty when it has
    // none.
    std::function<QString(const QString&)> fileVersion;
    // Replaces the references "{reg:KEY\Value}" of a text.
    std::function<QString(const QString&)> expandRegistry;
    std::function<void(const QString&)> information;
    std::function<void(const QString&)> warning;
    std::function<void(const QString&)> error;
    std::function<bool(const QString&)> confirm;
    // The message event: a tool that is about to be selected with the reason.
    std::function<void(const QString&)> message;
    // Uninstalls the application of that name installed on this machine; a failure throws
    // core::Failure with its text. Empty when no parameter set is known.
    std::function<void(const QString&)> uninstall;
    // The establishment code, asked when the parameter set has none or several; may be
    // empty.
    std::function<QString(const QStringList& codes)> askCode;

    static CatalogueHost machine();
};

// The file of a path written with a drive letter ("X:\WinAppli\a.exe"): the same relative
// path under the drive's mount point; other paths as they are.
QString machinePath(const QString& path);

// Condition of a witness line: terms joined by " AND " / " OR ", evaluated from left to
// right without precedence; a term "<>path" holds when the file is missing. Texts of fewer
// than 5 characters hold without any test; an empty text never holds.
bool evalCondition(const QString& condition, const std::function<bool(const QString&)>& exists);

// Disk space of a kind ("12,5 Mo"), in bytes; 0 for an unknown unit.
qint64 sizeOfText(const QString& text);

// Whether an installed version reaches the required one, compared as numbers (5.10 comes
// after 5.9).
bool versionReaches(const QString& installed, const QString& required);

struct Item {
    QString name;
    QString longName;
    QString desc;
    QString signature;
    QString reason; // why the item cannot be installed, empty when it can
    std::vector<Item*> dependencies;

    virtual ~Item() = default;
    QString displayName() const { return longName.trimmed().isEmpty() ? name : longName; }
    virtual int selectionState() const = 0;
    virtual void select(int state) = 0;
    virtual QString driveLetter() const = 0;
    virtual Catalogue& catalogue() const = 0;
    virtual bool isInstalled();
    virtual bool isInstallable();
    // The witness path with "{Unite}", "{Code}" and registry references replaced.
    QString witnessPath();
};

struct Component final : Item {
    Application* app = nullptr;
    QString action;
    bool unique = false;
    bool chosen = false;

    int selectionState() const override { return chosen ? 1 : 0; }
    void select(int state) override;
    QString driveLetter() const override;
    Catalogue& catalogue() const override;
    bool isInstallable() override;
    // Selects the dependencies first, depth first; false when one stays unselected.
    bool selectWithDependencies();
    QString expandedAction();
    QString description();
};

// A conflicting application, or the condition of a compulsory or proposed installation.
struct Witness {
    QString name;
    QString signature;
    QStringList forVersion;
};

struct RegisteredVariable {
    QString name;
    QString value;
};

struct KindDetail {
    QString desc;
    qint64 size = 0;
    QString zipUnst, beforeUnst, afterUnst;
    std::vector<Component*> components;
    std::vector<Application*> tools;
};

class Application final : public Item
{
public:
    explicit Application(Catalogue& owner)
        : owner_(owner)
    {
    }

    std::vector<Witness> conflicts;
    std::vector<RegisteredVariable> registered;
    QStringList forVersion;
    Witness compulsory, proposed;
    QString warningText;
    QString infFile;
    QString workFolder;
    QString zipUnst;
    KindDetail kinds[4];
    int rank = 0;
    QString version;
    bool checkVersion = false;
    QString group; // the parameter set's group, empty for none
    bool tool = false;
    bool freeRemoval = false;
    std::vector<std::unique_ptr<Component>> components;

    KindDetail& current();
    int selectionState() const override;
    void select(int state) override;
    QString driveLetter() const override;
    Catalogue& catalogue() const override { return owner_; }
    bool isInstalled() override;
    bool isInstallable() override;

    bool isCompulsory();
    bool isProposed();
    bool toolRequired();
    int componentCount();
    int chosenCount();
    QString chosenNames();
    QString archiveName();
    QString description();
    Component* component(const QString& name);
    // The value of a registered variable for the commands of the kit: a file's path as the
    // database server names it on the group's drive, or a password as it is written.
    QString registeredValue(const RegisteredVariable& variable);

    // The update rule: empty when the selection may go on, else the refusal's text.
    QString updateRefusal();
    // Removes the conflicting applications, asking first; false refuses the selection.
    bool removeConflicts();
    // Selects the tools that the current kind needs and that are not there.
    void selectRequiredTools();
    // A witness condition of this application (empty when its group has no drive).
    bool conditionHolds(const QString& condition);
    // The update rule (refusal shown) and the conflicts, before a selection.
    bool checkUpdateAndConflictsFor();

private:
    Catalogue& owner_;
};

class Catalogue
{
public:
    explicit Catalogue(CatalogueHost host = CatalogueHost::machine());

    CatalogueHost host;
    InstallKind kind = InstallKind::Server;
    // The set of the installation, and the one naming the database server (the same one
    // except for the administrator kind).
    ParamInstall* parameters = nullptr;
    ParamInstall* hostParameters = nullptr;
    QString sessionCode;
    std::vector<Application*> toBackUp;
    QStringList journal;
    std::function<void(const QString&)> onJournal;
    std::function<void()> onCodeChosen, onCodeCleared;
    bool debug = false;
    bool stopRequested = false;

    // Reads the catalogue and the description of every entry. A catalogue that cannot be
    // read is an empty one; an entry's description that cannot be read throws core::Failure
    // with the reader's text, the entries before it kept.
    void load(const QString& file);
    const std::vector<std::unique_ptr<Application>>& entries() const { return entries_; }
    Application* find(const QString& name) const;
    // The name a group is shown by: its long name in the catalogue, else its own.
    QString groupLabel(const QString& group) const;

    QString establishmentCode();
    bool withoutCode() const { return sessionCode.isEmpty(); }
    void clearCode();
    void selectAll(int state);
    int chosenComponents();
    QString chosenSize();
    void dropUninstallable();
    bool singleUserOnly();
    void log(const QString& line);
    // A new log file name in the folder: "mmddNNNN.txt".
    static QString journalName(const QString& folder);

    // "{Unite}" and "{Code}" of a text (the code asked only when the text holds it).
    QString expandBasic(const QString& text, const QString& drive);

private:
    void readInf(Application& app, const QString& path);

    std::vector<std::unique_ptr<Application>> entries_;
    std::map<QString, QString> groupLabels_; // by folded group name
};

} // namespace deploy
