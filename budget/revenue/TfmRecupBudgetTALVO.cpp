#include "budget/revenue/TfmRecupBudgetTALVO.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dbase/DbfTable.h"
#include "platform/forms/FileDialogs.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Progress.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"

namespace budget
{

TfmRecupBudgetTALVO::TfmRecupBudgetTALVO(
    stock::WorkingState& state, ImportMode mode, RecupValues& values, bool& faite, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , mode_(mode)
    , values_(values)
    , faite_(faite)
{
    setObjectName(QStringLiteral("fmRecupBudgetTALVO"));
    setWindowTitle(mode_ == ImportMode::Forecast
            ? QStringLiteral("Récupération des Prévisions de Recette de Dovren")
            : QStringLiteral("Récupération de la Recette Réalisée de Dovren"));
    setHelpContext(mode_ == ImportMode::Forecast ? 61 : 62);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Sélection du dossier de récupération et du fichier DBF :"), this));
    lblChemindbf = new QLabel(QDir::currentPath(), this);
    lblChemindbf->setObjectName(QStringLiteral("lblChemindbf"));
    lblNomFichier = new QLabel(this);
    lblNomFichier->setObjectName(QStringLiteral("lblNomFichier"));
    lblNomFichier->hide();
    layout->addWidget(lblChemindbf);
    layout->addWidget(lblNomFichier);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 32);
        buttons->addWidget(b);
        return b;
    };
    btnParcourir = button("btnParcourir", QStringLiteral("&Parcourir..."));
    btnTXT = button("btnTXT", QStringLiteral("RECUPERATION DOVREN"));
    btnFermer = button("btnFermer", QStringLiteral("&Fermer"));
    btnAide = button("btnAide", QStringLiteral("&Aide"));
    layout->addLayout(buttons);
    setCancelButton(btnFermer);

    on(btnParcourir, &QPushButton::clicked, &TfmRecupBudgetTALVO::btnParcourirClick);
    on(btnTXT, &QPushButton::clicked, &TfmRecupBudgetTALVO::btnTXTClick);
    on(btnFermer, &QPushButton::clicked, &TfmRecupBudgetTALVO::btnFermerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
    setModalResult(forms::mrOk);
}

void TfmRecupBudgetTALVO::choisirFichier(const QString& path)
{
    chosen_ = path;
    const QFileInfo info(path);
    lblChemindbf->setText(QDir::toNativeSeparators(info.absolutePath()));
    lblNomFichier->setText(QDir::toNativeSeparators(info.absoluteFilePath()));
    lblChemindbf->hide();
    lblNomFichier->show();
}

void TfmRecupBudgetTALVO::btnParcourirClick()
{
    const QString folder
        = chosen_.isEmpty() ? lblChemindbf->text() : QFileInfo(chosen_).absolutePath();
    // dBASE files whatever the case of their extension.
    if (const auto path = forms::openFileName(
            this, windowTitle(), folder, QStringLiteral("Fichiers dBASE (*.[dD][bB][fF])")))
        choisirFichier(*path);
}

void TfmRecupBudgetTALVO::closeRefused(const QString& text)
{
    forms::showMessage(text);
    faite_ = false;
    closeCompleted(forms::mrCancel, btnTXT);
}

void TfmRecupBudgetTALVO::btnTXTClick()
{
    const QString chosen
        = chosen_.isEmpty() ? QDir(lblChemindbf->text()).filePath(QStringLiteral("-")) : chosen_;
    if (const auto refusal = fileRefusal(mode_, chosen)) {
        forms::showMessage(*refusal);
        return;
    }
    const bool forecastFile = QFileInfo(chosen).fileName().toUpper() == kFichierPrevision;

    const auto progress
        = forms::progressWindow(this, windowTitle(), 2, true, QStringLiteral("progress"));
    forms::showStep(progress.get(), QStringLiteral("Lecture du fichier..."), 0);
    std::optional<dbase::DbfTable> table;
    try {
        table = dbase::DbfTable::read(chosen);
    } catch (const dbase::DbfError& e) {
        progress->close();
        forms::showMessage(e.text());
        return;
    }
    forms::showStep(progress.get(), QStringLiteral("Contrôles..."), 1);
    if (progress->wasCanceled())
        return; // the opener's figures stay as they are
    if (const auto missing = missingColumn(mode_, *table, forecastFile)) {
        progress->close();
        forms::showMessage(*missing);
        return;
    }
    progress->close();

    const QString question = mode_ == ImportMode::Realised
        ? QStringLiteral("Voulez-vous continuer la récupération de la RECETTE de Dovren vers "
                         "TORVEL ?\r\n")
        : QStringLiteral("Voulez-vous continuer la récupération des PREVISIONS DE RECETTE de "
                         "Dovren vers TORVEL ?\r\n");
    if (!forms::confirm(question)) {
        faite_ = false;
        closeCompleted(forms::mrCancel, btnTXT);
        return;
    }
    try {
        if (const auto refusal = recordRefusal(
                mode_, *table, forecastFile, state_.FAnneeExercice.toInt(), globale::gUAJ)) {
            closeRefused(*refusal);
            return;
        }
        values_ = recupValues(mode_, *table, forecastFile);
    } catch (const dbase::DbfError& e) {
        forms::showMessage(e.text());
        return;
    }
    faite_ = true;
    closeCompleted(forms::mrOk, btnTXT);
}

void TfmRecupBudgetTALVO::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

} // namespace budget
