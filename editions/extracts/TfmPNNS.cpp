/*
 * Lets the user pick a folder and writes into it rows that were read while the dialog was being
 * built. The constructor makes the widgets, connects them, shows the current directory and then
 * calls FormCreate, which fills files_. A click in the tree goes through setFolder to the label,
 * and the label's text is what the extraction takes as its target. Each press of the button writes
 * the same held rows again.
 */
#include "editions/extracts/TfmPNNS.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

#include "platform/db/Error.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Progress.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmPNNS::TfmPNNS(WorkingState&, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmPNNS"));
    setWindowTitle(QStringLiteral("Extractions pour le logiciel KEMBAL"));
    setHelpContext(144);
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Sélection du dossier d'extraction :"), this));
    lblDossier = namedLabel(this, "lblDossier");
    layout->addWidget(lblDossier);
    folders_ = new QFileSystemModel(this);
    // Directories and drives alone are listed, so a click cannot choose a file.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(folders_);
    // Column 0 holds the name; the model's other columns are hidden.
    for (int c = 1; c < folders_->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->setHeaderHidden(true);
    layout->addWidget(DirectoryListBox1);

    const forms::NamedButtons row = forms::buttonRow(this,
        { { "btnTXT", QStringLiteral("EXTRACTIONS FICHIERS TXT") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("&Aide") } });
    btnTXT = row.buttons[0];
    btnFermer = row.buttons[1];
    btnAide = row.buttons[2];
    forms::keepTextClear(btnTXT);
    layout->addLayout(row.layout);
    StatusBar1 = addStatusBar(this, layout);
    setCancelButton(btnFermer);

    on(DirectoryListBox1, &QTreeView::clicked, &TfmPNNS::DirectoryListBox1Click);
    on(btnTXT, &QPushButton::clicked, &TfmPNNS::btnTXTClick);
    on(btnFermer, &QPushButton::clicked, &TfmPNNS::btnFermerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    // Needs the label, the model and the tree, so it comes after all three are made.
    setFolder(QDir::currentPath());
    FormCreate();
}

void TfmPNNS::FormCreate()
{
    // The result becomes mrAbort only if the read throws a db::Error; files_ then stays empty.
    // Another kind of exception leaves the constructor.
    setModalResult(forms::mrOk);
    // The rows are those of the opening: what is recorded later waits for the next opening.
    try {
        files_ = db::inShortRead(
            dm_.STOCKDatabase, [](db::Transaction& read) { return readKembalExtracts(read); });
    } catch (const db::Error&) {
        forms::information(QStringLiteral("Problème lors de l'ouverture de la query ")
            + QStringLiteral("ibqryPNNS"));
        setModalResult(forms::mrAbort);
    }
}

QString TfmPNNS::folder() const
{
    return lblDossier->text();
}

void TfmPNNS::setFolder(const QString& path)
{
    // The label takes the path even when the model has no index for it, so a folder still to be
    // made can be the target; the tree then keeps its former selection. Setting the current index
    // does not emit clicked, so this does not call itself again through DirectoryListBox1Click.
    lblDossier->setText(QDir::toNativeSeparators(path));
    const QModelIndex index = folders_->index(path);
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->expand(index);
    }
}

void TfmPNNS::DirectoryListBox1Click(const QModelIndex& index)
{
    if (index.isValid())
        setFolder(folders_->filePath(index));
}

void TfmPNNS::btnTXTClick()
{
    try {
        // The progress window belongs to the try block: it is gone before either message appears,
        // whether the writing succeeds or throws.
        const auto progress = forms::progressWindow(this, windowTitle(), 0, false,
            { StatusBar1, QStringLiteral("EXTRACTIONS EN COURS, VEUILLEZ PATIENTER...") });
        forms::showStep(progress.get(), QStringLiteral("Extraction dans les fichiers ASCII"));
        // The label holds native separators, which are turned back to "/" for QDir. QLocale() is
        // the application's default locale at the time of the click.
        writeKembalExtracts(QDir::fromNativeSeparators(folder()), files_, QLocale());
    } catch (const std::exception&) {
        forms::information(QStringLiteral(
            "L'extraction dans les fichiers ASCII ne s'est pas déroulée correctement!"));
        // Without this return the success message would follow the failure message.
        return;
    }
    forms::information(QStringLiteral("L'extraction dans les fichiers ASCII est terminée!"));
}

void TfmPNNS::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

} // namespace stock
