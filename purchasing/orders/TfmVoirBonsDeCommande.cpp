#include "purchasing/orders/TfmVoirBonsDeCommande.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/orders/OrderAmounts.h"
#include "purchasing/orders/PurchaseOrderExport.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PurchaseOrderFiles.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

TfmVoirBonsDeCommande::TfmVoirBonsDeCommande(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmVoirBonsDeCommande"));
    setWindowTitle(QStringLiteral("Bons de commande"));
    setCloseQuestion({});
    setHelpContext(91);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Liste des éditions"), this));
    lstListeeditions = new QListWidget(this);
    lstListeeditions->setObjectName(QStringLiteral("lstListeeditions"));
    lstListeeditions->addItems(
        { QStringLiteral("Tous les Bons de Commande"), QStringLiteral("1 seul Bon de Commande") });
    lstListeeditions->setMaximumHeight(50);
    layout->addWidget(lstListeeditions);

    grpno = new QGroupBox(this);
    grpno->setObjectName(QStringLiteral("grpno"));
    auto* no = new QGridLayout(grpno);
    edtan = new QLineEdit(grpno);
    edtan->setObjectName(QStringLiteral("edtan"));
    edtan->setMaxLength(4);
    edtno = new QLineEdit(grpno);
    edtno->setObjectName(QStringLiteral("edtno"));
    edtno->setMaxLength(5);
    edtNoCommande = new QLineEdit(grpno);
    edtNoCommande->setObjectName(QStringLiteral("edtNoCommande"));
    edtNoCommande->setMaxLength(9);
    edtNoCommande->hide();
    for (QLineEdit* e : { edtan, edtno, edtNoCommande })
        forms::installKeyRule(e, forms::digitKeys());
    no->addWidget(new QLabel(QStringLiteral("Année commande "), grpno), 0, 0);
    no->addWidget(edtan, 0, 1);
    no->addWidget(new QLabel(QStringLiteral("N°de commande "), grpno), 0, 2);
    no->addWidget(edtno, 0, 3);
    layout->addWidget(grpno);

    grpfiltre = new QGroupBox(this);
    grpfiltre->setObjectName(QStringLiteral("grpfiltre"));
    auto* filtre = new QGridLayout(grpfiltre);
    RxDBCmbCodeFou = new QComboBox(grpfiltre);
    RxDBCmbCodeFou->setObjectName(QStringLiteral("RxDBCmbCodeFou"));
    RxDBCmbLibelleFou = new QComboBox(grpfiltre);
    RxDBCmbLibelleFou->setObjectName(QStringLiteral("RxDBCmbLibelleFou"));
    RxDBCmbLibelleFou->setMinimumWidth(220);
    mskDateDebut = new forms::DateEdit(grpfiltre);
    mskDateDebut->setObjectName(QStringLiteral("mskDateDebut"));
    mskDateFin = new forms::DateEdit(grpfiltre);
    mskDateFin->setObjectName(QStringLiteral("mskDateFin"));
    filtre->addWidget(new QLabel(QStringLiteral("Fournisseur"), grpfiltre), 0, 0);
    filtre->addWidget(RxDBCmbCodeFou, 0, 1);
    filtre->addWidget(RxDBCmbLibelleFou, 0, 2, 1, 2);
    filtre->addWidget(new QLabel(QStringLiteral("Période du "), grpfiltre), 1, 0);
    filtre->addWidget(mskDateDebut, 1, 1);
    filtre->addWidget(new QLabel(QStringLiteral("au"), grpfiltre), 1, 2);
    filtre->addWidget(mskDateFin, 1, 3);
    layout->addWidget(grpfiltre);

    auto* etats = new QHBoxLayout;
    rdbTous = new QRadioButton(QStringLiteral("Tous"), this);
    rdbTous->setObjectName(QStringLiteral("rdbTous"));
    rdbAttente = new QRadioButton(QStringLiteral("En attente"), this);
    rdbAttente->setObjectName(QStringLiteral("rdbAttente"));
    rdbValides = new QRadioButton(QStringLiteral("Validés"), this);
    rdbValides->setObjectName(QStringLiteral("rdbValides"));
    rdbSoldes = new QRadioButton(QStringLiteral("Soldés"), this);
    rdbSoldes->setObjectName(QStringLiteral("rdbSoldes"));
    etats->addWidget(new QLabel(QStringLiteral("Sélection état"), this));
    for (QRadioButton* r : { rdbTous, rdbAttente, rdbValides, rdbSoldes })
        etats->addWidget(r);
    layout->addLayout(etats);

    auto* buttons = new QHBoxLayout;
    btnApercu = forms::namedButton(this, "btnApercu", QStringLiteral("Aperç&u"));
    btnImprimer = forms::namedButton(this, "btnImprimer", QStringLiteral("&Imprimer"));
    btnFichier = forms::namedButton(this, "btnFichier", QStringLiteral("Fic&hier"));
    btnFermer = forms::namedButton(this, "btnFermer", QStringLiteral("&Fermer"));
    btnAide = forms::namedButton(this, "btnAide", QStringLiteral("Aide"));
    for (QPushButton* b : { btnApercu, btnImprimer, btnFichier, btnFermer, btnAide })
        buttons->addWidget(b);
    layout->addLayout(buttons);

    on(lstListeeditions, &QListWidget::currentRowChanged, [this](int) { lstListeeditionsClick(); });
    on(RxDBCmbCodeFou, &QComboBox::activated, &TfmVoirBonsDeCommande::RxDBCmbCodeFouChange);
    on(RxDBCmbLibelleFou, &QComboBox::activated, &TfmVoirBonsDeCommande::RxDBCmbLibelleFouChange);
    on(btnApercu, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnImprimerClick);
    on(btnFichier, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnFichierClick);
    on(btnFermer, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnFermerClick);
    on(btnAide, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnAideClick);
    setDefaultButton(btnFermer);
    setCancelButton(btnFermer);

    FormCreate();
}

TfmVoirBonsDeCommande::~TfmVoirBonsDeCommande() = default;

void TfmVoirBonsDeCommande::FormCreate()
{
    setModalResult(forms::mrOk);
    state_.FEditionImprimee = false;
    db::Transaction read(dm_.STOCKDatabase, freshRead());
    read.start();
    db::Query act(read, dm_.STOCKDatabase,
        QStringLiteral("select act_datepurge from activite where act_id = :act"));
    act.setParam(QStringLiteral("act"), db::Value(state_.FActivite));
    act.open();
    if (!act.eof())
        datePurge_ = act.field(0).toDate();
    act.close();
    read.rollback();
    fillSuppliers();
    rdbAttente->setChecked(true);
    mskDateFin->setDate(core::parseDate(state_.FDateJour).value_or(QDate()));
    edtan->setText(state_.FAnneeExercice);
    lstListeeditions->setCurrentRow(0);
    lstListeeditionsClick();
}

void TfmVoirBonsDeCommande::fillSuppliers()
{
    const int chosen = RxDBCmbCodeFou->currentIndex();
    const QString number = chosen >= 0 ? RxDBCmbCodeFou->currentText() : QString();
    RxDBCmbCodeFou->clear();
    RxDBCmbLibelleFou->clear();
    db::Transaction read(dm_.STOCKDatabase, freshRead());
    read.start();
    db::Query q(read, dm_.STOCKDatabase,
        QStringLiteral("select fou_id, fou_libelle from fournisseur order by fou_id"));
    for (q.open(); !q.eof(); q.next())
        RxDBCmbCodeFou->addItem(q.field(0).toString(), q.field(0).toInt64());
    q.close();
    q.setSql(QStringLiteral(
        "select fou_id, fou_libelle from fournisseur order by fou_libelle collate PXW_INTL"));
    for (q.open(); !q.eof(); q.next())
        RxDBCmbLibelleFou->addItem(q.field(1).toString(), q.field(0).toInt64());
    q.close();
    read.rollback();
    const int again = oneOrder() ? -1 : RxDBCmbCodeFou->findText(number);
    RxDBCmbCodeFou->setCurrentIndex(again);
    if (again >= 0)
        RxDBCmbCodeFouChange(again);
    else
        RxDBCmbLibelleFou->setCurrentIndex(-1);
}

bool TfmVoirBonsDeCommande::oneOrder() const
{
    return lstListeeditions->currentRow() == 1;
}

QString TfmVoirBonsDeCommande::etat() const
{
    if (rdbAttente->isChecked())
        return QStringLiteral("A");
    if (rdbValides->isChecked())
        return QStringLiteral("V");
    return rdbSoldes->isChecked() ? QStringLiteral("S") : QString();
}

void TfmVoirBonsDeCommande::lstListeeditionsClick()
{
    grpno->setVisible(oneOrder());
    grpfiltre->setVisible(!oneOrder());
}

void TfmVoirBonsDeCommande::RxDBCmbCodeFouChange(int index)
{
    if (index >= 0)
        RxDBCmbLibelleFou->setCurrentIndex(
            RxDBCmbLibelleFou->findData(RxDBCmbCodeFou->itemData(index)));
}

void TfmVoirBonsDeCommande::RxDBCmbLibelleFouChange(int index)
{
    if (index >= 0)
        RxDBCmbCodeFou->setCurrentIndex(
            RxDBCmbCodeFou->findData(RxDBCmbLibelleFou->itemData(index)));
}

std::optional<PurchaseOrderSelection> TfmVoirBonsDeCommande::checks()
{
    if (!fieldsValid())
        return std::nullopt;
    PurchaseOrderSelection selection;
    selection.etat = etat();
    if (oneOrder()) {
        if (const std::optional<QString> code = orderNumberRefusal(edtan->text(), edtno->text())) {
            forms::showMessage(TexteMessage(*code));
            return std::nullopt;
        }
        selection.cdeId = orderNumber(edtan->text().toInt(), edtno->text().toInt());
        edtNoCommande->setText(QString::number(selection.cdeId));
        return selection;
    }
    const std::optional<QDate> debut = mskDateDebut->date(core::TwoDigitYear::Year2000);
    const std::optional<QDate> fin = mskDateFin->date(core::TwoDigitYear::Year2000);
    if (debut && fin) {
        const QDate today = core::parseDate(state_.FDateJour).value_or(QDate());
        QString code;
        if (*fin < *debut)
            code = QStringLiteral("G_005");
        else if (datePurge_.isValid() && *debut < datePurge_)
            code = QStringLiteral("ART_012");
        else if (today.isValid() && *fin > today)
            code = QStringLiteral("ART_013");
        if (!code.isEmpty()) {
            forms::showMessage(TexteMessage(code));
            return std::nullopt;
        }
        selection.debut = *debut;
        selection.fin = *fin;
    }
    if (RxDBCmbCodeFou->currentIndex() >= 0)
        selection.fouId = RxDBCmbCodeFou->currentData().toLongLong();
    return selection;
}

void TfmVoirBonsDeCommande::print(report::Device device)
{
    state_.FEditionImprimee = false;
    const std::optional<PurchaseOrderSelection> selection = checks();
    if (!selection)
        return;
    TrbBonCommande holder(state_, dm_, *selection);
    if (holder.modalResult() == forms::mrOk) {
        holder.report().showPrintDialog = true;
        const report::PrintOutcome outcome = printEdition(holder.report(), device, state_, this);
        if (outcome.completed
            && (selection->etat.isEmpty() || selection->etat == QLatin1String("A")))
            MAJDATE(holder.printedLines());
    }
    fillSuppliers();
}

void TfmVoirBonsDeCommande::MAJDATE(const std::vector<PrintedLine>& lines)
{
    if (TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DES BONS DE COMMANDE"),
            QStringLiteral("L'EDITION DES BONS DE COMMANDE EST-ELLE CORRECTE ?"))
        != 0)
        return;
    runSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { validatePrintedOrders(save, dm_.STOCKDatabase, lines); });
}

void TfmVoirBonsDeCommande::btnApercuClick()
{
    print(report::Device::Screen);
}

void TfmVoirBonsDeCommande::btnImprimerClick()
{
    print(report::Device::Printer);
}

void TfmVoirBonsDeCommande::btnFichierClick()
{
    const std::optional<PurchaseOrderSelection> selection = checks();
    if (!selection)
        return;
    const std::optional<QString> folder = dossierFichiersPdf(globale::gFicAide);
    if (oneOrder()) {
        const QString refused = QStringLiteral("L'EXPORTATION DE LA COMMANDE N°")
            + QString::number(selection->cdeId) + QStringLiteral(" N'A PAS ABOUTI.");
        TrbBonCommande holder(state_, dm_, *selection);
        if (holder.modalResult() != forms::mrOk)
            return;
        const std::optional<QString> file = folder
            ? fichierBonCommande(*folder, globale::gUAJ, globale::gCodeDomaine, selection->cdeId)
            : std::nullopt;
        if (!file) {
            forms::showMessage(refused);
            return;
        }
        forms::showMessage(
            QStringLiteral(
                "EXPORTATION de l'édition des BONS DE COMMANDE dans un fichier PDF sous ")
            + *file);
        if (!holder.report().exportPdf(*file))
            forms::showMessage(refused);
        fillSuppliers();
        return;
    }
    const std::vector<qint64> numbers = TrbBonCommande::orderNumbers(dm_.STOCKDatabase, *selection);
    if (numbers.empty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_009")));
        return;
    }
    const QString refused = QStringLiteral("L' EXPORTATION DES COMMANDES N'A PAS ABOUTI.");
    if (!folder) {
        forms::showMessage(refused);
        return;
    }
    QProgressDialog progress(QStringLiteral("Exportation des bons de commande"),
        QStringLiteral("Annuler"), 0, int(numbers.size()), this);
    progress.setObjectName(QStringLiteral("dlgProgression"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const ExportOutcome outcome = exportPurchaseOrders(state_, dm_, numbers, selection->etat,
        *folder, globale::gUAJ, globale::gCodeDomaine, [&](int n, int count) {
            progress.setValue(n);
            progress.setLabelText(
                QStringLiteral("Bon de commande %1 sur %2").arg(n + 1).arg(count));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.close();
    if (outcome.failed)
        forms::showMessage(refused);
    else if (!outcome.cancelled)
        forms::showMessage(
            QStringLiteral("EXPORTATION de l'édition des BONS DE COMMANDE dans des fichiers PDF "
                           "sous ")
            + *folder + QStringLiteral(" et dont le nom des fichiers commence par \"")
            + globale::gUAJ + QStringLiteral("_") + globale::gCodeDomaine
            + QStringLiteral("_bc\" suivi du n° de la commande."));
    fillSuppliers();
}

void TfmVoirBonsDeCommande::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmVoirBonsDeCommande::btnAideClick()
{
    showHelp();
}

} // namespace stock
