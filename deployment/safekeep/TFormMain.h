#pragma once
#include <QDialog>

#include <optional>
#include <vector>

#include "deployment/common/ParamInstall.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/safekeep/Task.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace safekeep
{

// safekeep's window: the installed applications of every parameter set, and the four
// operations on the one selected. Each long operation shows a progress window with the
// step under way; its cancel stops a backup between two databases (no archive is left)
// and a restore before it replaces any database.
class TFormMain : public QDialog
{
public:
    explicit TFormMain(const CommandLine& line, QWidget* parent = nullptr);

    void BitBtnSauveClick();
    void BitBtnRestorClick();
    void BitBtnOptimiseClick();
    void BitBtnHistoriqueClick();

    // The selected application and its parameter set, or nullopt.
    struct Selection {
        const deploy::ParamInstall* set;
        Module module;
    };
    std::optional<Selection> selected() const;
    void reload();
    // Whether an operation of the window failed (the exit code of a task): a backup task
    // opens the window on the backup of the command line's application (in its folder when
    // DOSSIER gives one) and closes it at the first failure.
    bool failed() const { return failed_; }
    // Whether the start found a killed restore that it could not recover (already told):
    // the program ends there.
    bool startRefused() const { return startRefused_; }

private:
    // Runs an operation of the engine under a progress window; false after a failure
    // (already shown) or a cancel.
    template <typename Operation> bool underProgress(const QString& title, Operation op);
    // The folder the user typed, or the default one; in local mode, where there is no
    // default folder, only a folder that exists (else empty).
    QString chosenFolder(const QString& appli) const;
    void updateButtons();

    CommandLine line_;
    std::vector<deploy::ParamInstall> sets_;
    std::vector<Module> modules_; // the data of the tree's application nodes
    std::vector<size_t> setOf_;
    bool failed_ = false;
    bool startRefused_ = false;
    QTreeWidget* tvLstApp;
    QLineEdit* EditRepDest;
    QLineEdit* EditDesc;
    QPushButton* BitBtnSauve;
    QPushButton* BitBtnRestor;
    QPushButton* BitBtnHistorique;
    QPushButton* BitBtnOptimise;
    QPushButton* btQuitter;
};

} // namespace safekeep
