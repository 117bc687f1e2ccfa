/*
 * Builds and runs the dialog that edits an establishment's identity, held in the profiles
 * database, together with its stock settings, held in the stock database. The constructor creates
 * the controls, binds most of them to datasets through data sources, then calls FormCreate, which
 * opens the tables and sets whatever is not bound: the valuation buttons, the VAT list and the
 * telephone masks. OK validates, looks up the chosen VAT rate, writes the rows in one save and
 * copies the saved values into the working state and the globals. Closing the transactions comes
 * last on each path, because the copying still reads the open datasets.
 */
#include "stockcore/parameters/TfmEtablissement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/core/NumberFormat.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBComboBox.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/MaskEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/TdmProfils.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Written by openAll into a blank telephone or fax field, grouped in pairs of digits.
const QString kTelephoneVide = QStringLiteral("00 00 00 00 00");

// The academies from this code on write their numbers freely.
constexpr int kAcademieSansMasque = 28;

// A list of the profiles module opened as the query routine does.
bool ouvreListe(db::DataSet& liste)
{
    // Returns false after closing the list and telling the user, so openAll only has to chain the
    // calls and stop at the first failure.
    try {
        liste.open();
        return true;
    } catch (const std::exception&) {
        db::closeQuietly(liste);
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la query ") + liste.componentName());
        return false;
    }
}

} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// ibqryTaxe comes first, so it takes the parameter dm because dm_ is not yet bound, and profils_
// must stay declared before the data sources that dereference it. Moving these declarations in the
// header would make the sources refer to a module that does not exist yet.
TfmEtablissement::TfmEtablissement(
    WorkingState& state, TdmMain& dm, std::function<void()> refreshMain, QWidget* parent)
    : forms::Form(parent)
    , ibqryTaxe(dm.ibTransaction1, QStringLiteral("select * from taxe where tax_libelle = :ta"),
          QStringLiteral("ibqryTaxe"))
    , state_(state)
    , dm_(dm)
    , refreshMain_(std::move(refreshMain))
    , profils_(std::make_unique<TdmProfils>())
    , dsEtabProfils_(profils_->IBDSEtabProfils, QStringLiteral("DsEtabProfils"))
    , dsSigle_(profils_->IBQrySigleProfils, QStringLiteral("dsSigleProfils"))
    , dsAca_(profils_->IBQryAcaProfils, QStringLiteral("DsAcaProfils"))
    , dsEtablissement_(dm.ibdsEtablissement, QStringLiteral("dsEtablissement"))
    , dsParam_(dm.ibdsparam, QStringLiteral("dsParam"))
    , dsActivite_(dm.ibdsActivite, QStringLiteral("dsActivite"))
{
    setObjectName(QStringLiteral("fmEtablissement"));
    setWindowTitle(QStringLiteral("Paramètres de l'établissement"));
    setHelpContext(120);

    // Adds a labelled row and makes the control the label's buddy, which ties the label to it for
    // keyboard shortcuts and accessibility.
    auto row = [](QFormLayout* form, const QString& label, QWidget* w) {
        auto* l = new QLabel(label);
        l->setBuddy(w);
        form->addRow(l, w);
    };

    auto* layout = new QVBoxLayout(this);

    // Always visible: the establishment's code, kind and academy.
    auto* grpEtab = new QGroupBox(QStringLiteral("Etablissement"), this);
    grpEtab->setObjectName(QStringLiteral("grpEtablissement"));
    auto* etabForm = new QFormLayout(grpEtab);
    LblNumRNE = new QLabel(grpEtab);
    LblNumRNE->setObjectName(QStringLiteral("LblNumRNE"));
    etabForm->addRow(QStringLiteral("N° RNE"), LblNumRNE);
    // Two datasets meet in this control: the establishment's row supplies and receives SIG_CODE,
    // while the list of possible codes comes from dsSigle_. The academy below works the same way,
    // but shows LIBELLE while storing ACA_CODE.
    rxdblkcmbSigle = new forms::DBLookupComboBox(grpEtab);
    rxdblkcmbSigle->setObjectName(QStringLiteral("rxdblkcmbSigle"));
    rxdblkcmbSigle->setDataSource(&dsEtabProfils_);
    rxdblkcmbSigle->setDataField(QStringLiteral("SIG_CODE"));
    rxdblkcmbSigle->setListSource(&dsSigle_);
    rxdblkcmbSigle->setKeyField(QStringLiteral("SIG_CODE"));
    rxdblkcmbSigle->setListField(QStringLiteral("SIG_CODE"));
    row(etabForm, QStringLiteral("Sigle"), rxdblkcmbSigle);
    rxdblkcmbAcademie = new forms::DBLookupComboBox(grpEtab);
    rxdblkcmbAcademie->setObjectName(QStringLiteral("rxdblkcmbAcademie"));
    rxdblkcmbAcademie->setDataSource(&dsEtabProfils_);
    rxdblkcmbAcademie->setDataField(QStringLiteral("ACA_CODE"));
    rxdblkcmbAcademie->setListSource(&dsAca_);
    rxdblkcmbAcademie->setKeyField(QStringLiteral("ACA_CODE"));
    rxdblkcmbAcademie->setListField(QStringLiteral("LIBELLE"));
    row(etabForm, QStringLiteral("Académie"), rxdblkcmbAcademie);
    layout->addWidget(grpEtab);

    pcEtablissement = new QTabWidget(this);
    pcEtablissement->setObjectName(QStringLiteral("pcEtablissement"));
    forms::showWholeTabs(pcEtablissement);
    layout->addWidget(pcEtablissement);

    // Page "Etablissement": identity, contact details, signatories.
    tshtEtablissement = new QWidget;
    // The page has no parent when created; addTab, further down, hands it to the tab widget. The
    // same goes for the other four pages.
    tshtEtablissement->setObjectName(QStringLiteral("tshtEtablissement"));
    {
        auto* page = new QVBoxLayout(tshtEtablissement);
        auto* ident = new QFormLayout;
        dbedtLibelle = boundEdit(tshtEtablissement, "dbedtLibelle", &dsEtabProfils_, "LIBELLE");
        row(ident, QStringLiteral("Dénomination principale"), dbedtLibelle);
        dbedtAdresse = boundEdit(tshtEtablissement, "dbedtAdresse", &dsEtabProfils_, "ADRESSE");
        row(ident, QStringLiteral("Adresse"), dbedtAdresse);
        dbedtAdresse2 = boundEdit(tshtEtablissement, "dbedtAdresse2", &dsEtabProfils_, "ADRESSE2");
        // The second address line continues the first, so its label is left empty.
        ident->addRow(QString(), dbedtAdresse2);
        dbedtCodePostal
            = boundEdit(tshtEtablissement, "dbedtCodePostal", &dsEtabProfils_, "CODEPOSTAL");
        dbedtCodePostal->setMaxLength(5);
        row(ident, QStringLiteral("Code postal"), dbedtCodePostal);
        dbedtVille = boundEdit(tshtEtablissement, "dbedtVille", &dsEtabProfils_, "VILLE");
        row(ident, QStringLiteral("Ville"), dbedtVille);
        page->addLayout(ident);

        auto* coord = new QGroupBox(QStringLiteral("Coordonnées"), tshtEtablissement);
        auto* coordForm = new QFormLayout(coord);
        dbedtTelephone = boundEdit(coord, "dbedtTelephone", &dsEtabProfils_, "TELEPHONE");
        row(coordForm, QStringLiteral("Téléphone"), dbedtTelephone);
        dbedtFax = boundEdit(coord, "dbedtFax", &dsEtabProfils_, "FAX");
        row(coordForm, QStringLiteral("Fax"), dbedtFax);
        dbedtMail = boundEdit(coord, "dbedtMail", &dsEtabProfils_, "MAIL");
        row(coordForm, QStringLiteral("Mail"), dbedtMail);
        page->addWidget(coord);

        auto* interv = new QGroupBox(QStringLiteral("Intervenants"), tshtEtablissement);
        auto* grid = new QGridLayout(interv);
        // Each entry gives one line of the grid: the person's name in column 1 and the title in
        // column 2, bound to two separate columns of the same row.
        const struct {
            const char* label;
            const char* name;
            const char* field;
            const char* titleName;
            const char* titleField;
        } people[] = {
            { "Ordonnateur", "dbedtOrdonnateur", "ORDONNATEUR", "dbedtTOrdonnateur",
                "TORDONNATEUR" },
            { "Agent\nComptable", "dbedtComptable", "COMPTABLE", "dbedtTComptable", "TCOMPTABLE" },
            { "Gestionnaire", "dbedtGestionnaire", "GESTIONNAIRE", "dbedtTGestionnaire",
                "TGESTIONNAIRE" },
        };
        forms::DBEdit* names[3];
        forms::DBEdit* titles[3];
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(QString::fromUtf8(people[i].label), interv), i, 0);
            names[i] = boundEdit(interv, people[i].name, &dsEtabProfils_, people[i].field);
            titles[i]
                = boundEdit(interv, people[i].titleName, &dsEtabProfils_, people[i].titleField);
            grid->addWidget(names[i], i, 1);
            grid->addWidget(titles[i], i, 2);
        }
        // The public members follow the order of the table above: index 0 is the Ordonnateur, 1
        // the Comptable, 2 the Gestionnaire. Reordering the table without changing these lines
        // would swap the people.
        dbedtOrdonnateur = names[0];
        dbedtTOrdonnateur = titles[0];
        dbedtComptable = names[1];
        dbedtTComptable = titles[1];
        dbedtGestionnaire = names[2];
        dbedtTGestionnaire = titles[2];
        page->addWidget(interv);
    }

    // Page "Stock ": valuation, decimals, default VAT, current activity.
    tshtStock = new QWidget;
    tshtStock->setObjectName(QStringLiteral("tshtStock"));
    {
        auto* page = new QVBoxLayout(tshtStock);
        auto* valo = new QGroupBox(QStringLiteral("Valorisation du stock"), tshtStock);
        valo->setObjectName(QStringLiteral("grpValorisation"));
        auto* valoLayout = new QVBoxLayout(valo);
        // The two buttons are not bound to a field. FormCreate checks them from ETA_CVS and
        // btnOKClick turns the choice back into that column.
        rbPMP = new QRadioButton(QStringLiteral("Prix moyen pondéré"), valo);
        rbPMP->setObjectName(QStringLiteral("rbPMP"));
        rdbDP = new QRadioButton(QStringLiteral("Dernier prix"), valo);
        rdbDP->setObjectName(QStringLiteral("rdbDP"));
        valoLayout->addWidget(rbPMP);
        valoLayout->addWidget(rdbDP);
        page->addWidget(valo);
        auto* form = new QFormLayout;
        dbcmbNbdec = new forms::DBComboBox(tshtStock);
        dbcmbNbdec->setObjectName(QStringLiteral("dbcmbNbdec"));
        dbcmbNbdec->setDataSource(&dsParam_);
        dbcmbNbdec->setDataField(QStringLiteral("PAR_NBDEC"));
        // These are the only numbers of decimals on offer; one decimal is not among them. The
        // value saved ends up in the working state through afterSave.
        dbcmbNbdec->setItems({ QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3") });
        row(form, QStringLiteral("Nbre de décimales"), dbcmbNbdec);
        // A plain combo box, not bound to a dataset: fillTva fills it with texts that carry no
        // identifier, and btnOKClick finds the rate again from the label at the start of the
        // chosen text.
        cbtva = new QComboBox(tshtStock);
        cbtva->setObjectName(QStringLiteral("cbtva"));
        row(form, QStringLiteral("TVA par défaut"), cbtva);
        RxdblkActivite = new forms::DBLookupComboBox(tshtStock);
        RxdblkActivite->setObjectName(QStringLiteral("RxdblkActivite"));
        RxdblkActivite->setDataSource(&dsEtablissement_);
        RxdblkActivite->setDataField(QStringLiteral("ACT_ID"));
        RxdblkActivite->setListSource(&dsActivite_);
        RxdblkActivite->setKeyField(QStringLiteral("ACT_ID"));
        RxdblkActivite->setListField(QStringLiteral("ACT_LIBELLE"));
        // Kept as a member, unlike the labels made by row(), because FormCreate hides it along
        // with its list outside the food domain.
        lblActivite = new QLabel(QStringLiteral("Activité sélectionnée"), tshtStock);
        lblActivite->setObjectName(QStringLiteral("lblActivite"));
        lblActivite->setBuddy(RxdblkActivite);
        form->addRow(lblActivite, RxdblkActivite);
        page->addLayout(form);
        page->addStretch();
    }

    // Page "Approvisionnements ": purchasing data and delivery hours.
    tshtApprovisionnements = new QWidget;
    tshtApprovisionnements->setObjectName(QStringLiteral("tshtApprovisionnements"));
    {
        auto* form = new QFormLayout(tshtApprovisionnements);
        QWidget* p = tshtApprovisionnements;
        dbedtDiffusion = boundEdit(p, "dbedtDiffusion", &dsEtablissement_, "ETA_DIFFUSION");
        row(form, QStringLiteral("Diffusion interne"), dbedtDiffusion);
        dbedtLivraison = boundEdit(p, "dbedtLivraison", &dsEtablissement_, "ETA_LIVRAISON");
        row(form, QStringLiteral("Point de livraison"), dbedtLivraison);
        dbedtNbFac = boundEdit(p, "dbedtNbFac", &dsEtablissement_, "ETA_NBFAC");
        dbedtNbFac->setMaxLength(5);
        row(form, QStringLiteral("Nb exemplaires facture"), dbedtNbFac);
        dbedtChapitre = boundEdit(p, "dbedtChapitre", &dsEtablissement_, "ETA_CHAPITRE");
        row(form, QStringLiteral("Chapitre d'imputation"), dbedtChapitre);
        dbedtCompte = boundEdit(p, "dbedtCompte", &dsEtablissement_, "ETA_COMPTE");
        dbedtCompte->setMaxLength(5);
        row(form, QStringLiteral("Compte d'imputation"), dbedtCompte);
        form->addRow(new QLabel(QStringLiteral("Horaires de livraison"), p));
        const char* jours[]
            = { "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche" };
        for (int i = 0; i < 7; ++i) {
            // Columns are numbered from 1 while the vector starts at 0: ETA_HORAIRES1 is Lundi at
            // index 0 and ETA_HORAIRES7 is Dimanche at index 6. Both byte arrays are named
            // variables so that the pointers passed to boundEdit stay valid for the whole call.
            const QByteArray name = "dbedtHoraires" + QByteArray::number(i + 1);
            const QByteArray field = "ETA_HORAIRES" + QByteArray::number(i + 1);
            dbedtHoraires.push_back(
                boundEdit(p, name.constData(), &dsEtablissement_, field.constData()));
            row(form, QString::fromLatin1(jours[i]), dbedtHoraires.back());
        }
    }

    // Page "Compte Classe 3".
    tshtCompte3 = new QWidget;
    tshtCompte3->setObjectName(QStringLiteral("tshtCompte3"));
    {
        auto* form = new QFormLayout(tshtCompte3);
        dbedtNumCpt3 = boundEdit(tshtCompte3, "dbedtNumCpt3", &dsEtablissement_, "ETA_NUMCPT3");
        dbedtNumCpt3->setMaxLength(5);
        row(form, QStringLiteral("Numéro Compte Classe 3"), dbedtNumCpt3);
        dbedtLibelleCpt3
            = boundEdit(tshtCompte3, "dbedtLibelleCpt3", &dsEtablissement_, "ETA_LIBELLECPT3");
        row(form, QStringLiteral("Libellé Compte Classe 3"), dbedtLibelleCpt3);
    }

    // Page "Petit-Déjeuner type": six lines.
    tshtPetitDejeuner = new QWidget;
    tshtPetitDejeuner->setObjectName(QStringLiteral("tshtPetitDejeuner"));
    {
        auto* lines = new QVBoxLayout(tshtPetitDejeuner);
        for (int i = 0; i < 6; ++i) {
            // Same numbering as the delivery hours: ETA_PETITDEJ1 goes to index 0 and
            // ETA_PETITDEJ6 to index 5.
            const QByteArray name = "dbedtPetitDej" + QByteArray::number(i + 1);
            const QByteArray field = "ETA_PETITDEJ" + QByteArray::number(i + 1);
            dbedtPetitDej.push_back(boundEdit(
                tshtPetitDejeuner, name.constData(), &dsEtablissement_, field.constData()));
            lines->addWidget(dbedtPetitDej.back());
        }
        lines->addStretch();
    }

    // The order of these calls is the order of the tabs. Code elsewhere finds a page with indexOf
    // rather than by number, so inserting a tab does not upset what FormCreate hides.
    pcEtablissement->addTab(tshtEtablissement, QStringLiteral("Etablissement"));
    pcEtablissement->addTab(tshtStock, QStringLiteral("Stock "));
    pcEtablissement->addTab(tshtApprovisionnements, QStringLiteral("Approvisionnements "));
    pcEtablissement->addTab(tshtCompte3, QStringLiteral("Compte Classe 3"));
    pcEtablissement->addTab(tshtPetitDejeuner, QStringLiteral("Petit-Déjeuner type"));

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    // Typing: no digit in the names, only digits in the number of invoice copies.
    for (forms::DBEdit* e : { dbedtVille, dbedtLibelle, dbedtOrdonnateur, dbedtTOrdonnateur,
             dbedtComptable, dbedtTComptable, dbedtGestionnaire, dbedtTGestionnaire })
        forms::installKeyRule(e, forms::noDigitKeys());
    // This rule filters what is typed; the length of five was set when the field was created.
    forms::installKeyRule(dbedtNbFac, forms::digitKeys());

    on(btnOK, &QPushButton::clicked, &TfmEtablissement::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmEtablissement::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmEtablissement::btnAideClick);
    // Tied to the user's own change of academy; the mask for the academy first loaded is set by
    // openAll instead.
    on(rxdblkcmbAcademie, &forms::DBLookupComboBox::userChanged,
        &TfmEtablissement::rxdblkcmbAcademieChange);

    forms::widenFields(this);
    // Has to come last: it opens the data and then fills, hides or disables controls that must all
    // exist by now.
    FormCreate();
}

// Defined here, where TdmProfils.h is included, because the header only declares TdmProfils and
// unique_ptr needs the complete type to delete it. Defaulting the destructor in the header would
// stop other users of that header from compiling.
TfmEtablissement::~TfmEtablissement() = default;

// The rate starts at the twelfth character for labels of up to ten: "Normal" has 6 characters, so
// 11 - 6 = 5 blanks follow it. A label of 14 would give -3, and max raises that to one blank.
// fillTva and btnOKClick take the first ten characters and trim them to get the label back, so the
// width here and the ten there must change together.
QString TfmEtablissement::itemTva(const QString& libelle, double taux)
{
    QString item = libelle.trimmed();
    item += QString(std::max<qsizetype>(1, 11 - item.size()), QLatin1Char(' '));
    return item + core::formatFloat(QStringLiteral("0.00"), taux);
}

// Runs from the constructor, which cannot return a failure, so the outcome is left in the modal
// result: mrOk at first, mrAbort as soon as a table cannot be opened. In that case whatever was
// already opened is closed again.
void TfmEtablissement::FormCreate()
{
    setModalResult(forms::mrOk);
    LblNumRNE->setText(globale::gUAJ);
    if (!openAll()) {
        setModalResult(forms::mrAbort);
        closeAll();
        return;
    }

    // The dialog opens on the stock page, although the identity page is the first tab.
    pcEtablissement->setCurrentWidget(tshtStock);
    // Outside the food domain the class 3 account, the breakfast and the activity do not apply.
    // They are hidden, not removed, so their controls remain valid pointers; openAll leaves the
    // activity list closed and btnOKClick does not ask for an activity.
    if (!globale::domaineAlimentaire()) {
        pcEtablissement->setTabVisible(pcEtablissement->indexOf(tshtCompte3), false);
        pcEtablissement->setTabVisible(pcEtablissement->indexOf(tshtPetitDejeuner), false);
        lblActivite->setVisible(false);
        RxdblkActivite->setVisible(false);
    }

    // Decimals and valuation change only at the beginning of a year, before any working day.
    const bool debutAnnee
        = dm_.ibdsparam.value(QStringLiteral("PAR_DEBUTANNEE")).toString() == QLatin1String("O");
    // Disabled controls still show the current values, and btnOKClick still reads them, so a save
    // during the year writes the same valuation back.
    dbcmbNbdec->setEnabled(debutAnnee);
    rbPMP->setEnabled(debutAnnee);
    rdbDP->setEnabled(debutAnnee);

    // "1" stands for the last price and "2" for the weighted average, the same codes btnOKClick
    // writes. Any other value leaves both buttons unchecked, and OK then refuses with ETA_001
    // until one is chosen.
    const QString cvs = dm_.ibdsEtablissement.value(QStringLiteral("ETA_CVS")).toString();
    rdbDP->setChecked(cvs == QLatin1String("1"));
    rbPMP->setChecked(cvs == QLatin1String("2"));

    // The rates are opened here and not in openAll because they are needed only for the time
    // fillTva takes to copy them into the list; it closes them itself.
    if (!OuvreTable(dm_.ibdstaxe)) {
        setModalResult(forms::mrAbort);
        closeAll();
        return;
    }
    fillTva();
}

// Opens what the dialog shows, in order, and returns false at the first failure. It closes nothing
// on the way out: FormCreate calls closeAll for that.
bool TfmEtablissement::openAll()
{
    TdmProfils& p = *profils_;
    try {
        // The profiles module has its own transaction, which must be running before its datasets
        // are opened; one already active is ended first so that the read starts afresh.
        if (p.IBTrnProfils.active())
            p.IBTrnProfils.rollback(); // a read: nothing to keep
        p.IBTrnProfils.start();
    } catch (const std::exception&) {
        forms::information(QStringLiteral("Problème lors de l'ouverture de la table ")
            + p.IBDSEtabProfils.componentName());
        return false;
    }
    // The parameter picks the establishment's own row and must be set before the opening below.
    p.IBDSEtabProfils.setParam(QStringLiteral("UAJ"), globale::gUAJ);
    if (!OuvreTable(p.IBDSEtabProfils))
        return false;
    // The postcode shows on five digits; the controls read the row again with that format.
    p.IBDSEtabProfils.fieldInfo(QStringLiteral("CODEPOSTAL")).displayFormat
        = QStringLiteral("00000");
    // The field description is only available after the first opening, hence open, set the format,
    // open again. With this format a postcode of 1000 shows as 01000.
    if (!OuvreTable(p.IBDSEtabProfils))
        return false;
    // With no identity row there is nothing to edit, so the zeros are skipped; btnOKClick and
    // afterSave make the same test before touching this dataset.
    if (!p.IBDSEtabProfils.isEmpty()) {
        // Numbers not given yet show as zeros.
        for (const QString& field : { QStringLiteral("TELEPHONE"), QStringLiteral("FAX") }) {
            // A number made only of blanks counts as not given; anything else is left as it is.
            if (!p.IBDSEtabProfils.value(field).toString().trimmed().isEmpty())
                continue;
            // This changes the row in memory only. The zeros reach the database if the user
            // confirms with OK, and are dropped with the other unsaved changes if not.
            p.IBDSEtabProfils.edit();
            p.IBDSEtabProfils.setValue(field, kTelephoneVide);
        }
    }

    // The operators stop at the first failure, so later tables are not tried and the user is not
    // shown a string of messages for one problem.
    if (!OuvreTable(dm_.ibdsEtablissement) || !OuvreTable(dm_.ibdsparam)
        || !ouvreListe(p.IBQrySigleProfils) || !ouvreListe(p.IBQryAcaProfils))
        return false;
    if (globale::domaineAlimentaire() && !OuvreTable(dm_.ibdsActivite))
        return false;
    // Comes after the identity row and the academy list are open, since the mask depends on the
    // academy chosen and the text is read back from the row.
    applyTelephoneMask();
    return true;
}

// Fills the VAT list and selects the current default. The items hold no TAX_ID, so the wanted rate
// is first turned into its label while the table is read, then looked for among the items.
void TfmEtablissement::fillTva()
{
    db::DataSet& taxes = dm_.ibdstaxe;
    try {
        const int tvaId = dm_.ibdsparam.value(QStringLiteral("TVA_ID")).toInt();
        // A TVA_ID of 0 means no default has been stored, and the rate with TAX_ID 1 is proposed
        // instead. btnOKClick can store such a 0 when it finds no rate for the label.
        const int wanted = tvaId != 0 ? tvaId : 1;
        QString wantedLabel;
        for (taxes.first(); !taxes.eof(); taxes.next()) {
            const QString label = taxes.value(QStringLiteral("TAX_LIBELLE")).toString();
            cbtva->addItem(itemTva(label, taxes.value(QStringLiteral("TAX_TAUX")).toDouble()));
            if (taxes.value(QStringLiteral("TAX_ID")).toInt() == wanted)
                wantedLabel = label.trimmed();
        }
        int selected = -1;
        if (!wantedLabel.isEmpty()) {
            // The search stops at the first match, so if two rates share a label the one read
            // first is selected.
            for (int i = 0; i < cbtva->count() && selected < 0; ++i)
                if (cbtva->itemText(i).left(10).trimmed() == wantedLabel)
                    selected = i;
        }
        // Set even when nothing matched: Qt selects the first item on its own when an empty list
        // receives one, and -1 undoes that, so the user does not see a default that was never
        // stored.
        cbtva->setCurrentIndex(selected);
    } catch (const std::exception&) {
        // Unlike a failure in openAll, this one does not abort the dialog; it stays open with the
        // items added so far.
        forms::error(QStringLiteral("Impossible d'ouvrir la requête ibdstaxe."));
    }
    // Reached after success and failure alike. The rates live on as texts in the list, so neither
    // the table nor its transaction is needed while the user works.
    db::rollbackQuietly(dm_.ibttaxe);
    db::closeQuietly(taxes);
}

// Puts the telephone mask on both numbers, or takes it off, according to the academy: code 27
// keeps the mask, 28 and above type freely. An academy without a numeric key counts as 0 and is
// masked.
void TfmEtablissement::applyTelephoneMask()
{
    const bool libre = rxdblkcmbAcademie->keyValue().toInt() >= kAcademieSansMasque;
    for (forms::DBEdit* e : { dbedtTelephone, dbedtFax }) {
        // The text is taken from the record before the mask changes, because changing a mask can
        // rework what the control displays; it is put back just after. While the dataset is closed
        // the text is empty.
        const QString text = e->link().active() ? e->link().value().toString() : QString();
        e->setInputMask(libre ? QString() : forms::qtInputMask(forms::kTelephoneMask));
        e->setText(text);
    }
}

void TfmEtablissement::rxdblkcmbAcademieChange()
{
    applyTelephoneMask();
}

// Works in three stages: checks that leave the dialog open, the look-up of the VAT rate, then the
// save, after which the dialog closes whatever the outcome.
void TfmEtablissement::btnOKClick()
{
    if (!fieldsValid())
        return;
    const bool alimentaire = globale::domaineAlimentaire();
    // Holds the catalogue code of the first refusal. The tests are chained, so the user sees one
    // message at a time, in the order valuation, decimals, activity, academy.
    QString refus;
    if (!rbPMP->isChecked() && !rdbDP->isChecked())
        refus = QStringLiteral("ETA_001");
    else if (dbcmbNbdec->currentText().isEmpty())
        refus = QStringLiteral("ETA_002");
    else if (alimentaire && RxdblkActivite->currentText().isEmpty())
        refus = QStringLiteral("ETA_003");
    else if (rxdblkcmbAcademie->currentText().trimmed().isEmpty())
        refus = QStringLiteral("ETA_004");
    if (!refus.isEmpty()) {
        forms::showMessage(TexteMessage(refus));
        // The academy sits above the tabs and can take the focus whichever page is showing.
        if (refus == QLatin1String("ETA_004"))
            rxdblkcmbAcademie->setFocus();
        return;
    }

    // The default VAT is the rate whose label begins the item chosen.
    ibqryTaxe.setParam(QStringLiteral("ta"), cbtva->currentText().left(10).trimmed());
    // When the look-up fails nothing has been written yet, so the dialog stays open with the
    // user's input.
    if (!OuvreQuery(ibqryTaxe, true)) {
        db::rollbackQuietly(dm_.ibTransaction1);
        return;
    }
    // Copied into a variable before the query is closed, because the save below runs after that.
    // No matching rate gives 0, which fillTva reads as no stored default.
    const db::Value tvaId
        = ibqryTaxe.eof() ? db::Value(0) : ibqryTaxe.field(QStringLiteral("TAX_ID"));
    ibqryTaxe.close();
    // The look-up transaction ends before the save starts, so no read is left open beside it.
    db::rollbackQuietly(dm_.ibTransaction1);

    // Both databases are given to a single save so that identity and stock settings are committed
    // together. Each dataset follows the same order: change the row, post it, then apply it to the
    // save.
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase, &profils_->PROFILSDatabase },
        [&](db::Save& save) {
            db::DataSet& param = dm_.ibdsparam;
            param.edit();
            // Only the VAT needs setting by hand in this row; the number of decimals comes through
            // its bound control.
            param.setValue(QStringLiteral("TVA_ID"), tvaId);
            param.post();
            param.applyUpdates(save);
            db::DataSet& etab = dm_.ibdsEtablissement;
            etab.edit();
            etab.setValue(QStringLiteral("ETA_CVS"),
                rdbDP->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
            etab.post();
            etab.applyUpdates(save);
            db::DataSet& identite = profils_->IBDSEtabProfils;
            // An establishment without an identity row still saves its stock settings.
            if (identite.active() && !identite.isEmpty()) {
                identite.post();
                identite.applyUpdates(save);
            }
        },
        TexteMessage(QStringLiteral("G_003")));
    // Must run before closeAll: it reads the saved values from the datasets and lists that
    // closeAll ends.
    if (outcome == forms::SaveOutcome::Saved)
        afterSave();
    closeAll();
    closeCompleted(outcome == forms::SaveOutcome::Saved ? forms::mrOk : forms::mrAbort, btnOK);
}

void TfmEtablissement::afterSave()
{
    // What the run works with follows the saved rows, and only them.
    state_.setNbDecimales(dm_.ibdsparam.value(QStringLiteral("PAR_NBDEC")).toInt());
    // Outside the food domain the activity list was never opened, so the activity in the working
    // state is left alone.
    if (globale::domaineAlimentaire()) {
        state_.FActivite = RxdblkActivite->keyValue().toInt();
        state_.FLibelleActivite = RxdblkActivite->currentText();
    }
    state_.FCodeValorisation = dm_.ibdsEtablissement.value(QStringLiteral("ETA_CVS")).toString();

    const db::DataSet& e = profils_->IBDSEtabProfils;
    // Without an identity row the globals keep the values they had; the refresh below takes place
    // all the same.
    if (e.active() && !e.isEmpty()) {
        using namespace globale;
        auto text
            = [&](const char* column) { return e.value(QString::fromLatin1(column)).toString(); };
        gSigCode = text("SIG_CODE");
        gAcaCode = e.value(QStringLiteral("ACA_CODE")).toInt();
        gLibelleEtab = text("LIBELLE");
        gAdresse = text("ADRESSE");
        gAdresse2 = text("ADRESSE2");
        // Kept as a number, so 01000 is held as 1000 and has to be padded to five digits again
        // wherever it is shown.
        gCodePostal = e.value(QStringLiteral("CODEPOSTAL")).toInt();
        gVille = text("VILLE");
        gTelephone = text("TELEPHONE");
        gFax = text("FAX");
        gMail = text("MAIL");
        gComptable = text("COMPTABLE");
        gGestionnaire = text("GESTIONNAIRE");
        gOrdonnateur = text("ORDONNATEUR");
        gTitreComptable = text("TCOMPTABLE");
        gTitreGestionnaire = text("TGESTIONNAIRE");
        gTitreOrdonnateur = text("TORDONNATEUR");
        // The label is taken from what the list displays, since the code here only uses the
        // academy's code from the row.
        gLibelleAcademie = rxdblkcmbAcademie->currentText();
    }
    // Optional: the constructor's default is an empty function, and calling one would throw. It
    // comes last so that the main window redraws from values already updated.
    if (refreshMain_)
        refreshMain_();
}

// Ending the transactions first discards unsaved edits, including the zeros openAll put in blank
// telephone numbers.
void TfmEtablissement::btnAnnulerClick()
{
    closeAll();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmEtablissement::btnAideClick()
{
    showHelp();
}

// Covers closings that go through neither button. After OK or Cancel it may end the same
// transactions a second time, so closeAll has to remain harmless when repeated.
void TfmEtablissement::FormClose()
{
    closeAll();
}

// Any transaction newly used by openAll, fillTva or btnOKClick must be added to this list, or it
// would outlive the dialog. The last one belongs to the dialog's own profiles module.
void TfmEtablissement::closeAll()
{
    // Every family the dialog read ends: its datasets close and forget what was not saved.
    endFamilies({ &dm_.ibtParam, &dm_.ibtEtablissement, &dm_.ibttaxe, &dm_.ibtActivite,
        &dm_.ibTransaction1, &profils_->IBTrnProfils });
}

} // namespace stock
