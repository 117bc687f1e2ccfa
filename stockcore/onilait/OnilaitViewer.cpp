#include "stockcore/onilait/OnilaitViewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

OnilaitViewer::OnilaitViewer(WorkingState& state, TdmMain& dm, OnilaitList list,
    const QString& objectName, const QString& caption, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , list_(list)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Liste des éditions"), this);
    title->setObjectName(QStringLiteral("lblListeeditions"));
    layout->addWidget(title);
    lstListeeditions = new QListWidget(this);
    lstListeeditions->setObjectName(QStringLiteral("lstListeeditions"));
    layout->addWidget(lstListeeditions);
    options_ = new QVBoxLayout;
    layout->addLayout(options_);

    const forms::NamedButtons row = forms::buttonRow(this,
        { { "btnApercu", QStringLiteral("Aperç&u") },
            { "btnImprimer", QStringLiteral("&Imprimer") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("&Aide") } });
    btnApercu = row.buttons[0];
    btnImprimer = row.buttons[1];
    btnFermer = row.buttons[2];
    btnAide = row.buttons[3];
    layout->addLayout(row.layout);
    btnFermer->setDefault(true);
    setDefaultButton(btnFermer);
    setCancelButton(btnFermer);
    // A viewer changes nothing: closing asks nothing.
    setCloseQuestion(QString());

    on(btnApercu, &QPushButton::clicked, &OnilaitViewer::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &OnilaitViewer::btnImprimerClick);
    on(btnFermer, &QPushButton::clicked, &OnilaitViewer::btnFermerClick);
    on(btnAide, &QPushButton::clicked, &OnilaitViewer::btnAideClick);
}

const OnilaitPeriod& OnilaitViewer::selectedPeriod() const
{
    const int row = lstListeeditions->currentRow();
    return periods_.at(size_t(row >= 0 && row < int(periods_.size()) ? row : 0));
}

void OnilaitViewer::FormCreate()
{
    setModalResult(forms::mrOk);
    if (!OuvreTable(dm_.ibdsparam)) {
        db::rollbackQuietly(dm_.ibtParam);
        setModalResult(forms::mrAbort);
        return;
    }
    const db::Value year = dm_.ibdsparam.value(QStringLiteral("PAR_ANNEE"));
    // A database not yet started has no year: the exercise year of the run stands for it.
    const int y = year.isNull() ? state_.FAnneeExercice.toInt() : year.toInt();
    periods_ = onilaitPeriods(y, globale::gAcaCode, list_);
    lstListeeditions->clear();
    for (const OnilaitPeriod& p : periods_)
        lstListeeditions->addItem(p.text);
    lstListeeditions->setCurrentRow(0);
}

void OnilaitViewer::edition(report::Device device)
{
    resetEditionImprimee(state_);
    if (periods_.empty())
        return;
    runEdition(selectedPeriod(), device);
    fermetrans();
}

void OnilaitViewer::fermetrans()
{
    endFamilies({ &dm_.ibtParam });
    OuvreTable(dm_.ibdsparam);
}

void OnilaitViewer::btnApercuClick()
{
    edition(report::Device::Screen);
}

void OnilaitViewer::btnImprimerClick()
{
    edition(report::Device::Printer);
}

void OnilaitViewer::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

void OnilaitViewer::btnAideClick()
{
    showHelp();
}

void OnilaitViewer::FormClose()
{
    endFamilies({ &dm_.ibtParam }, { &dm_.ibdsparam });
    AnnuleTransactions(dm_);
}

} // namespace stock
