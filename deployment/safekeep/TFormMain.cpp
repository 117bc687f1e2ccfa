/*
 * Lets a user back up, restore and optimise the databases of one application at a time. The
 * constructor builds the controls, loads the parameter sets, recovers interrupted restores and
 * only then fills the tree, whose current node the buttons act on. Backup, restore and
 * optimisation pass through underProgress, which makes a new connection and Engine for each run
 * and turns exceptions into messages. An index kept in the tree node leads to modules_ and setOf_,
 * two vectors that must grow together. failed_ is set by a failure and not reset, so it speaks for
 * the window's whole life.
 */
#include "deployment/safekeep/TFormMain.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <stdexcept>

#include "deployment/common/ProgramVersion.h"
#include "deployment/common/ServerTools.h"
#include "deployment/common/TFormIbErrorMessage.h"
#include "deployment/common/TFormModeExpert.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/TFormHistorique.h"
#include "platform/db/Error.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/forms/Progress.h"

namespace safekeep
{

TFormMain::TFormMain(const CommandLine& line, QWidget* parent)
    : QDialog(parent)
    , line_(line)
{
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(QStringLiteral("Sauvegarde et restauration des bases de données - v")
        + deploy::shortProgramVersion());
    auto* grid = new QGridLayout(this);
    auto* intro = new QLabel(QStringLiteral("Ce module vous permet de sauvegarder et de restaurer "
                                            "les données des applications du Pelgar."),
        this);
    intro->setObjectName(QStringLiteral("LabelIntro"));
    intro->setWordWrap(true);
    grid->addWidget(intro, 0, 0, 1, 4);
    tvLstApp = new QTreeWidget(this);
    tvLstApp->setObjectName(QStringLiteral("tvLstApp"));
    tvLstApp->setHeaderHidden(true);
    grid->addWidget(tvLstApp, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Autre emplacement :"), this), 2, 0);
    EditRepDest = new QLineEdit(this);
    EditRepDest->setObjectName(QStringLiteral("EditRepDest"));
    // Local mode has no default location: its backups go to a folder the user chooses.
    EditRepDest->setPlaceholderText(line_.network ? QStringLiteral("Emplacement par défaut")
                                                  : QStringLiteral("Dossier existant"));
    grid->addWidget(EditRepDest, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description :"), this), 3, 0);
    EditDesc = new QLineEdit(this);
    EditDesc->setObjectName(QStringLiteral("EditDesc"));
    grid->addWidget(EditDesc, 3, 1, 1, 3);
    BitBtnSauve = forms::namedButton(this, "BitBtnSauve", QStringLiteral("Sauvegarde"));
    BitBtnRestor = forms::namedButton(this, "BitBtnRestor", QStringLiteral("Restauration"));
    BitBtnHistorique = forms::namedButton(this, "BitBtnHistorique", QStringLiteral("Historique"));
    BitBtnOptimise = forms::namedButton(this, "BitBtnOptimise", QStringLiteral("Optimisation"));
    btQuitter = forms::namedButton(this, "btQuitter", QStringLiteral("&Quitter"));
    grid->addWidget(BitBtnSauve, 4, 0);
    grid->addWidget(BitBtnRestor, 4, 1);
    grid->addWidget(BitBtnHistorique, 4, 2);
    grid->addWidget(BitBtnOptimise, 4, 3);
    grid->addWidget(btQuitter, 5, 3);
    forms::connectHandler(this, BitBtnSauve, &QPushButton::clicked, [this] { BitBtnSauveClick(); });
    forms::connectHandler(
        this, BitBtnRestor, &QPushButton::clicked, [this] { BitBtnRestorClick(); });
    forms::connectHandler(
        this, BitBtnHistorique, &QPushButton::clicked, [this] { BitBtnHistoriqueClick(); });
    forms::connectHandler(
        this, BitBtnOptimise, &QPushButton::clicked, [this] { BitBtnOptimiseClick(); });
    forms::connectHandler(this, btQuitter, &QPushButton::clicked, [this] { reject(); });

    // Connected before the command line's folder is put in the field, so that setText refreshes
    // the buttons just as typing does.
    forms::connectHandler(this, EditRepDest, &QLineEdit::textChanged, [this] { updateButtons(); });

    // The sets come first: recovery and reload() both walk sets_. It is not changed after this,
    // which keeps the pointers given out by selected() valid as long as the window.
    sets_ = parameterSets(line_.network, [](const QString& why) { forms::error(why); });
    try {
        recoverKilledRestores(sets_);
    } catch (const std::exception& e) {
        // Nothing is done on databases whose restore cannot be recovered.
        failed_ = true;
        // The early return leaves the tree empty and the command line's folder unused, so the
        // creator of the window has to look at startRefused() before showing it.
        startRefused_ = true;
        forms::error(QString::fromUtf8(e.what()));
        return;
    }
    reload();
    // With no set at all there was nothing to search, so the code is called unknown only when at
    // least one set was gone through.
    if (!line_.appli.isEmpty() && modules_.empty() && !sets_.empty()) {
        failed_ = true;
        forms::error(unknownModule(line_.appli));
    }
    if (!line_.folder.isEmpty())
        EditRepDest->setText(line_.folder);
    // A backup task opens the window on the backup: the other operations wait.
    if (line_.task == CommandLine::Task::Backup) {
        // Restoration is not disabled here but in updateButtons(), which runs at each change of
        // the folder and would otherwise enable it again.
        BitBtnHistorique->setEnabled(false);
        BitBtnOptimise->setEnabled(false);
        BitBtnSauve->setDefault(true);
    }
    // Needed even after setText above: without a folder on the command line no textChanged has
    // come, and the buttons would not reflect the local mode's empty field.
    updateButtons();
}

// In network mode a typed folder is returned as it is, without a check that it exists; a blank
// field gives the default folder of `appli`. In local mode `appli` plays no part: a blank field or
// a missing folder both give an empty string, which the callers take as a refusal.
QString TFormMain::chosenFolder(const QString& appli) const
{
    const QString other = EditRepDest->text().trimmed();
    if (line_.network)
        return other.isEmpty() ? defaultBackupFolder(appli) : other;
    return QFileInfo(other).isDir() ? other : QString();
}

void TFormMain::updateButtons()
{
    // Same rule as chosenFolder(), without needing an application: network mode has a place
    // whatever the field holds, local mode needs an existing folder.
    const bool place = line_.network || QFileInfo(EditRepDest->text().trimmed()).isDir();
    BitBtnSauve->setEnabled(place);
    BitBtnRestor->setEnabled(place && line_.task != CommandLine::Task::Backup);
}

// Rebuilds the tree and its two parallel vectors together. With two sets registering two
// applications and one, modules_ has indexes 0, 1 and 2 and setOf_ holds 0, 0, 1: node 2 leads to
// the first module of the second set. Clearing one without the others would make nodes point at
// the wrong database.
void TFormMain::reload()
{
    tvLstApp->clear();
    modules_.clear();
    setOf_.clear();
    for (size_t i = 0; i < sets_.size(); ++i) {
        const deploy::ParamInstall& set = sets_[i];
        // The server is named only when there are several sets, since the same application can
        // then appear once per server.
        const QString suffix = sets_.size() > 1 ? QStringLiteral(" sur ") + set.host : QString();
        try {
            SafekeepDb safekeep;
            safekeep.connect(set.safekeepDatabase());
            for (const Module& m : safekeep.applications()) {
                // line_.appli was folded by the parser, so the registered code is folded too
                // before the two are compared.
                if (!line_.appli.isEmpty() && folded(m.appli) != line_.appli)
                    continue;
                QTreeWidgetItem* group = nullptr;
                // Groups are looked for in the whole tree, not just among those of this set:
                // applications of two servers with the same group label share one top-level node.
                for (int g = 0; g < tvLstApp->topLevelItemCount() && !group; ++g)
                    if (tvLstApp->topLevelItem(g)->text(0) == m.groupLabel)
                        group = tvLstApp->topLevelItem(g);
                if (!group)
                    group = new QTreeWidgetItem(tvLstApp, { m.groupLabel });
                auto* node = new QTreeWidgetItem(group, { m.longName + suffix });
                // The index is taken before the push_back, so it is the position the module is
                // about to get. Group nodes receive no such data, which is how selected() tells
                // them apart.
                node->setData(0, Qt::UserRole, int(modules_.size()));
                modules_.push_back(m);
                setOf_.push_back(i);
            }
        } catch (const std::exception& e) {
            // A set that cannot be read adds no node and the loop goes on with the next, so one
            // unreachable server does not hide the applications of the others. failed_ is left
            // alone: no operation was asked yet.
            forms::error(QString::fromUtf8(e.what()));
        }
    }
    tvLstApp->expandAll();
    // A single module means a single group with a single child, so both lookups find a node. It
    // spares the user the selection, notably when the command line names the application.
    if (modules_.size() == 1)
        tvLstApp->setCurrentItem(tvLstApp->topLevelItem(0)->child(0));
}

std::optional<TFormMain::Selection> TFormMain::selected() const
{
    const QTreeWidgetItem* item = tvLstApp->currentItem();
    // No current node, or a group node without an index: neither designates an application.
    if (!item || !item->data(0, Qt::UserRole).isValid())
        return std::nullopt;
    const int i = item->data(0, Qt::UserRole).toInt();
    // The set is given by pointer into sets_, the module as a copy, so a later reload() does not
    // change a Selection already taken.
    return Selection { &sets_[setOf_[size_t(i)]], modules_[size_t(i)] };
}

// Returns true only when `op` ran to its end. Having no selection and cancelling both return false
// without touching failed_, so they do not count as failures for the exit code. The template can
// stay in this source file because its callers are all here.
template <typename Operation> bool TFormMain::underProgress(const QString& title, Operation op)
{
    const std::optional<Selection> s = selected();
    if (!s) {
        forms::information(QStringLiteral("Sélectionnez une application."));
        return false;
    }
    // Declared before the tools and the engine, whose callbacks use the window: locals are
    // destroyed in reverse order, so it outlives them.
    const auto progress = forms::progressWindow(this, title, 0, true, QStringLiteral("progress"));
    forms::showStep(progress.get(), title);
    SafekeepDb safekeep;
    deploy::ServerTools tools(s->set->host);
    Engine engine(safekeep, tools);
    engine.traceFolder = toolsTraceFolder(*s->set);
    engine.journalFolder = safekeepTraceFolder(*s->set);
    engine.onStep = [&](const QString& step) { forms::showStep(progress.get(), step); };
    tools.onLine = [&](const QString& line) { forms::showToolLine(progress.get(), line); };
    // Cancelling is cooperative: the engine asks this question at its own stopping points, and the
    // click interrupts nothing by itself.
    engine.keepGoing = [&] { return !forms::cancelled(progress.get()); };
    try {
        // Connecting inside the try makes an unreachable safekeep database end like any other
        // failure, with the progress window closed and the reason shown.
        safekeep.connect(s->set->safekeepDatabase());
        op(engine, *s);
        return true;
    } catch (const Engine::Cancelled& c) {
        // Each handler closes the progress window before its message, so that the message is not
        // shown over a window that still seems to be working.
        progress->close();
        forms::information(c.text());
    } catch (const Failure& f) {
        progress->close();
        failed_ = true;
        // A failure that carries a tool's result gets the dialog able to show it; the others have
        // only their text.
        if (f.tool)
            deploy::TFormIbErrorMessage::showFailure(QString::fromUtf8(f.what()), *f.tool, this);
        else
            forms::error(QString::fromUtf8(f.what()));
    } catch (const std::exception& e) {
        progress->close();
        failed_ = true;
        forms::error(QString::fromUtf8(e.what()));
    }
    return false;
}

namespace
{

// Shared by backup and restore, the two operations that depend on the typed folder.
const QString NoDefaultPlace = QStringLiteral(
    "En mode local, l'emplacement par défaut n'est pas disponible : indiquez un dossier existant.");

} // namespace

void TFormMain::BitBtnSauveClick()
{
    const QString comment = EditDesc->text().trimmed();
    const bool defaultPlace = EditRepDest->text().trimmed().isEmpty();
    // The application does not matter for this test: chosenFolder() refuses only in local mode,
    // where it ignores the code. The real folder is computed in the callback, once the module is
    // known.
    if (chosenFolder({}).isEmpty()) {
        failed_ = true;
        forms::error(NoDefaultPlace);
    } else if (underProgress(QStringLiteral("Sauvegarde des bases de données"),
                   [&](Engine& engine, const Selection& s) {
                       engine.backup(s.module, chosenFolder(s.module.appli), comment, defaultPlace);
                   })) {
        forms::information(QStringLiteral("Sauvegarde effectuée."));
    }
    // A backup task ends with its first failure (its exit code says it).
    if (failed_ && line_.task == CommandLine::Task::Backup)
        reject();
}

// Gathers every choice before anything is written: folder, expert code, archive, origin, images,
// then a last confirmation. Leaving at any of these steps returns without starting the engine, and
// only a missing folder or the absence of archives sets failed_.
void TFormMain::BitBtnRestorClick()
{
    const std::optional<Selection> s = selected();
    if (!s) {
        forms::information(QStringLiteral("Sélectionnez une application."));
        return;
    }
    const QString other = EditRepDest->text().trimmed();
    const QString folder = chosenFolder(s->module.appli);
    if (folder.isEmpty()) {
        failed_ = true;
        forms::error(NoDefaultPlace);
        return;
    }
    if (!deploy::TFormModeExpert::unlock(this))
        return;
    // Listing the archives takes an Engine too, but this SafekeepDb is never connected; the
    // restore itself gets its own connected one from underProgress().
    SafekeepDb none;
    deploy::ServerTools tools(s->set->host);
    QStringList notes;
    const std::vector<ArchiveInfo> found
        = Engine(none, tools).archives(s->module.appli, folder, &notes);
    // Told before the test for an empty list: when every file was set aside, the user reads why
    // before learning that no archive is left.
    if (!notes.isEmpty())
        forms::information(
            QStringLiteral("Les fichiers suivant n'ont pas pu être pris en compte :\r\n")
            + notes.join(QStringLiteral("\r\n")));
    if (found.empty()) {
        failed_ = true;
        forms::error(QStringLiteral("Aucune image de sauvegarde valide n'a été trouvée sur '%1'")
                         .arg(folder));
        return;
    }
    QDialog choice(this);
    choice.setObjectName(QStringLiteral("TFormRestaurer"));
    choice.setWindowTitle(QStringLiteral("Restauration d'une base de données"));
    auto* layout = new QGridLayout(&choice);
    auto* lbRst = new QListWidget(&choice);
    lbRst->setObjectName(QStringLiteral("lbRst"));
    // The archive's name tells apart two backups of the same minute.
    for (const ArchiveInfo& a : found)
        lbRst->addItem(a.date.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral(" - ")
            + QFileInfo(a.zip).fileName() + QStringLiteral(" - ") + a.comment);
    // The list has at least one row here, and its rows follow the order of `found`, so the current
    // row is directly the index of the chosen archive.
    lbRst->setCurrentRow(0);
    layout->addWidget(lbRst, 0, 0);
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    layout->addLayout(forms::okCancelRow(&choice, { .ok = { &ok }, .cancel = { &cancel } }), 1, 0);
    if (forms::execModal(choice) != QDialog::Accepted || lbRst->currentRow() < 0)
        return;
    const ArchiveInfo archive = found[size_t(lbRst->currentRow())];
    QStringList paths;
    for (const RegisteredBase& b : s->module.bases)
        paths << b.path;
    // Both folders are folded before they are compared, so a difference of case alone asks
    // nothing. The question shows these folded forms.
    const QString here = folded(commonFolder(paths));
    const QString from = folded(archiveFolderFor(archive.appli, archive.commonFolder, here));
    if (from != here
        && forms::ask(QStringLiteral("Cette image de sauvegarde provient de bases de données "
                                     "installées dans le répertoire :\r\n%1\r\n\r\nVous aller "
                                     "effectuer une restauration dans le répertoire :\r\n%2\r\n\r\n"
                                     "Confirmez-vous cette opération ?")
                          .arg(from, here),
               QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return;
    // Several images: the user picks those to restore; one is restored as it is.
    QStringList selection = archive.images;
    if (archive.images.size() > 1) {
        QDialog pick(this);
        pick.setObjectName(QStringLiteral("TFormSelectBases"));
        pick.setWindowTitle(QStringLiteral("Bases à restaurer"));
        auto* box = new QGridLayout(&pick);
        box->addWidget(
            new QLabel(QStringLiteral("Sélectionnez le(s) base(s) à restaurer :"), &pick), 0, 0);
        auto* list = new QListWidget(&pick);
        list->setObjectName(QStringLiteral("CheckListBoxBases"));
        for (const QString& image : archive.images) {
            auto* item = new QListWidgetItem(image, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Everything starts unticked, so a base is overwritten only if the user named it; with
            // no tick the restore ends here.
            item->setCheckState(Qt::Unchecked);
        }
        box->addWidget(list, 1, 0);
        QPushButton* ok = nullptr;
        box->addLayout(forms::okCancelRow(&pick, { .ok = { &ok } }), 2, 0);
        forms::execModal(pick);
        selection.clear();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                selection << list->item(i)->text();
        if (selection.isEmpty())
            return;
    }
    // The default button is No, so a reflex press of Enter does not overwrite the databases.
    if (forms::ask(
            QStringLiteral("Attention,\r\n\r\ncette opération va écraser les informations\r\n"
                           "actuelles de la base de données\r\n\r\nConfirmez-vous cette "
                           "opération ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning,
            QStringLiteral("Confirmation"), QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (underProgress(QStringLiteral("Restauration d'une base de données"),
            [&](Engine& engine, const Selection& sel) {
                // The history keeps the archive's own comment, not the description typed in the
                // window. The last argument tells whether the archive came from the default place,
                // judged on the field as it was at the click.
                engine.restore(
                    sel.module, archive.zip, selection, archive.comment, other.isEmpty());
            }))
        forms::information(QStringLiteral("Restauration terminée."));
}

void TFormMain::BitBtnOptimiseClick()
{
    if (underProgress(QStringLiteral("Optimisation des bases de données"),
            [&](Engine& engine, const Selection& s) {
                // The archive goes to the optimisation folder of the server and application; the
                // folder typed in the window is not used.
                engine.optimise(s.module, optimisationFolder(s.set->host, s.module.appli));
            }))
        forms::information(QStringLiteral("Optimisation terminée."));
}

void TFormMain::BitBtnHistoriqueClick()
{
    // The history window keeps a reference to sets_, not a copy. As a local run modally, it is
    // gone before sets_ can be.
    TFormHistorique form(sets_, this);
    forms::execModal(form);
}

} // namespace safekeep
