/*
 * Creates or changes one supplier on the current row of ibdsFou. The two static helpers set the
 * mode and the global bookmark, then build and show the dialog; the constructor reads the mode for
 * its captions and starting values, so the mode has to be set first. The text edits are bound to
 * the dataset, while the day boxes are filled by FormCreate and written back by btnOKClick. OK
 * checks the name, saves, reads the dataset again and leaves the saved key in gSignetFournisseur,
 * from which creation() takes its result.
 */
#include "stockcore/reference/TfmModifierFournisseur.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The three arrays run in parallel with chkJours, Monday at 0 to Sunday at 6. An entry moved in
// one of them alone would tie a box to another day's column. Index 3, for instance, gives
// FOU_JEUDI, chkJeudi and "Jeudi".
const std::array<const char*, 7> kDayFields = { "FOU_LUNDI", "FOU_MARDI", "FOU_MERCREDI",
    "FOU_JEUDI", "FOU_VENDREDI", "FOU_SAMEDI", "FOU_DIMANCHE" };
const std::array<const char*, 7> kDayBoxes = { "chkLundi", "chkMardi", "chkMercredi", "chkJeudi",
    "chkVendredi", "chkSamedi", "chkDimanche" };
const std::array<const char*, 7> kDayNames
    = { "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche" };

} // namespace

TfmModifierFournisseur::TfmModifierFournisseur(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsFou_(dm.ibdsFou, QStringLiteral("dsFou"))
{
    setObjectName(QStringLiteral("fmModifierFournisseur"));
    setWindowTitle(creationMode() ? QStringLiteral("Création d'un nouveau fournisseur")
                                  : QStringLiteral("Modification d'un fournisseur"));
    setHelpContext(creationMode() ? 49 : 50);

    auto edit = [this](const char* name, const char* field) {
        return boundEdit(this, name, &dsFou_, QString::fromLatin1(field));
    };
    auto* layout = new QVBoxLayout(this);
    pcFournisseur = new QTabWidget(this);
    pcFournisseur->setObjectName(QStringLiteral("pcFournisseur"));
    forms::showWholeTabs(pcFournisseur);
    layout->addWidget(pcFournisseur);

    tshtCoordonnees = new QWidget;
    tshtCoordonnees->setObjectName(QStringLiteral("tshtCoordonnees"));
    auto* coords = new QFormLayout(tshtCoordonnees);
    dbedtLibelle = edit("dbedtLibelle", "FOU_LIBELLE");
    forms::setUpperCase(dbedtLibelle);
    coords->addRow(QStringLiteral("Raison sociale"), dbedtLibelle);
    dbedtAdresse = edit("dbedtAdresse", "FOU_ADRESSE");
    coords->addRow(QStringLiteral("Adresse"), dbedtAdresse);
    dbedtAdresse2 = edit("dbedtAdresse2", "FOU_ADRESSE2");
    coords->addRow(QString(), dbedtAdresse2);
    dbedtCodePostal = edit("dbedtCodePostal", "FOU_CODEPOSTAL");
    dbedtCodePostal->setMaxLength(5);
    forms::installKeyRule(dbedtCodePostal, forms::digitKeys());
    coords->addRow(QStringLiteral("Code postal"), dbedtCodePostal);
    dbedtVille = edit("dbedtVille", "FOU_VILLE");
    coords->addRow(QStringLiteral("Ville"), dbedtVille);
    dbedtTelephone = edit("dbedtTelephone", "FOU_TELEPHONE");
    coords->addRow(QStringLiteral("Téléphone"), dbedtTelephone);
    dbedtTelCom = edit("dbedtTelCom", "FOU_TELCOM");
    coords->addRow(QStringLiteral("Téléphone Commercial"), dbedtTelCom);
    dbedtFax = edit("dbedtFax", "FOU_FAX");
    coords->addRow(QStringLiteral("Fax"), dbedtFax);
    dbedtMail = edit("dbedtMail", "FOU_MAIL");
    coords->addRow(QStringLiteral("E-mail"), dbedtMail);
    dbedtContact = edit("dbedtContact", "FOU_CONTACT");
    coords->addRow(QStringLiteral("Personne à contacter"), dbedtContact);
    dbedtNoClient = edit("dbedtNoClient", "FOU_NOCLIENT");
    forms::setUpperCase(dbedtNoClient);
    coords->addRow(QStringLiteral("Code client  chez le fournisseur"), dbedtNoClient);
    pcFournisseur->addTab(tshtCoordonnees, QStringLiteral("Coordonnées"));

    tshtJours = new QWidget;
    tshtJours->setObjectName(QStringLiteral("tshtJours"));
    auto* days = new QVBoxLayout(tshtJours);
    for (size_t d = 0; d < chkJours.size(); ++d) {
        chkJours[d] = new QCheckBox(QString::fromLatin1(kDayNames[d]), tshtJours);
        chkJours[d]->setObjectName(QString::fromLatin1(kDayBoxes[d]));
        days->addWidget(chkJours[d]);
    }
    pcFournisseur->addTab(tshtJours, QStringLiteral("Jours de livraison"));

    tshtCA = new QWidget;
    tshtCA->setObjectName(QStringLiteral("tshtCA"));
    auto* turnover = new QFormLayout(tshtCA);
    dbedtCAHT = edit("dbedtCAHT", "FOU_CAHT");
    dbedtCAHT->setReadOnly(true);
    turnover->addRow(QStringLiteral("Chiffre d'affaires H.T."), dbedtCAHT);
    dbedtCATTC = edit("dbedtCATTC", "FOU_CATTC");
    dbedtCATTC->setReadOnly(true);
    turnover->addRow(QStringLiteral("Chiffre d'affaires T.T.C."), dbedtCATTC);
    pcFournisseur->addTab(tshtCA, QStringLiteral("Chiffres d'affaires"));

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));
    on(btnOK, &QPushButton::clicked, &TfmModifierFournisseur::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierFournisseur::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierFournisseur::btnAideClick);

    forms::widenFields(this);
    FormCreate();
}

TfmModifierFournisseur::~TfmModifierFournisseur() = default;

// Anything but 'A' counts as modification. The mode is read from the shared state at each call, so
// it must not change while the dialog is open.
bool TfmModifierFournisseur::creationMode() const
{
    return state_.FModeFournisseur == u'A';
}

// Runs at the end of the constructor, once the widgets it fills exist. When creation() builds the
// dialog the new row is not appended yet, so the name read here can be that of another supplier;
// btnOKClick does not use it in creation.
void TfmModifierFournisseur::FormCreate()
{
    setModalResult(forms::mrOk);
    db::DataSet& fou = dm_.ibdsFou;
    if (fou.active()) {
        // The postal code keeps its leading zeros; the turnover is shown as unit prices.
        fou.fieldInfo(QStringLiteral("FOU_CODEPOSTAL")).displayFormat = QStringLiteral("00000");
        for (const char* f : { "FOU_CAHT", "FOU_CATTC" })
            fou.fieldInfo(QString::fromLatin1(f)).displayFormat = state_.FFormatPU;
        showAgain(dsFou_);
        if (fou.recNo() >= 0)
            openingName_ = fou.value(QStringLiteral("FOU_LIBELLE")).toString();
    }
    pcFournisseur->setCurrentWidget(tshtCoordonnees);
    // In creation every day is unticked; otherwise a day is ticked when its column holds "O".
    for (size_t d = 0; d < chkJours.size(); ++d)
        chkJours[d]->setChecked(!creationMode() && fou.active() && fou.recNo() >= 0
            && fou.value(QString::fromLatin1(kDayFields[d])).toString() == QLatin1String("O"));
    // The page is hidden, not removed, so its two bound edits stay valid. btnOKClick itself gives
    // a new supplier its two turnover amounts.
    if (creationMode())
        pcFournisseur->setTabVisible(pcFournisseur->indexOf(tshtCA), false);
}

// The first page comes forward before the focus is set, since OK can be pressed from another page,
// where the name edit is not visible.
void TfmModifierFournisseur::refuse(const QString& code)
{
    forms::showMessage(TexteMessage(code));
    pcFournisseur->setCurrentWidget(tshtCoordonnees);
    dbedtLibelle->setFocus();
}

// The checks all come before the save, and each one that fails returns with the dialog still open.
void TfmModifierFournisseur::btnOKClick()
{
    db::DataSet& fou = dm_.ibdsFou;
    if (!fou.active() || fou.recNo() < 0 || !fieldsValid())
        return;
    const QString name = fou.value(QStringLiteral("FOU_LIBELLE")).toString();
    // Trimmed for this test only: a name made of blanks is refused, but the duplicate test below
    // compares the name with its spaces.
    if (name.trimmed().isEmpty()) {
        refuse(QStringLiteral("FOU_005"));
        return;
    }
    const std::optional<QStringList> names = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("SELECT FOU_LIBELLE FROM FOURNISSEUR"), fou.componentName());
    if (!names)
        return;
    // A modified supplier may keep its own name: opened as "ABC" and left so, it is in the list
    // but equals openingName_ and passes. Changed to "XYZ" while another row bears that name, it
    // is refused. In creation a name already in the list is refused whatever openingName_ holds.
    if (names->contains(name) && (creationMode() || name != openingName_)) {
        refuse(QStringLiteral("FOU_006"));
        return;
    }

    // The row saved, found again by its place: a lookup list showing this dataset may move
    // its cursor meanwhile.
    const int row = fou.recNo();
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        fou.edit();
        // The test comes after edit() and relies on an appended row still being in the Insert
        // state. The turnover page is hidden in creation, so a new supplier gets its zero amounts
        // here.
        if (fou.state() == db::DataSetState::Insert) {
            fou.setValue(QStringLiteral("FOU_CAHT"), 0.0);
            fou.setValue(QStringLiteral("FOU_CATTC"), 0.0);
        }
        // The boxes are not bound to the dataset, so ticking one changes nothing in the row before
        // this point. With Monday and Thursday ticked, FOU_LUNDI and FOU_JEUDI receive "O" and the
        // other five columns "N".
        for (size_t d = 0; d < chkJours.size(); ++d)
            fou.setValue(QString::fromLatin1(kDayFields[d]),
                chkJours[d]->isChecked() ? QStringLiteral("O") : QStringLiteral("N"));
        fou.post();
        fou.applyUpdates(save);
    });
    // A save that did not succeed still closes the dialog: the edits are dropped first, and the
    // opener receives mrAbort instead of mrOk.
    if (outcome != forms::SaveOutcome::Saved) {
        abandon();
        setLastClosing(Closing::Completed, btnOK);
        done(forms::mrAbort);
        return;
    }
    // The row whose key the insert returned, whatever else was added meanwhile.
    globale::gSignetFournisseur = reopenOnSaved(fou, row, QStringLiteral("FOU_ID"));
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierFournisseur::btnAnnulerClick()
{
    abandon();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierFournisseur::btnAideClick()
{
    showHelp();
}

// The bookmark passed is empty in creation and that of the supplier being changed in modification,
// because the helpers set it before they show the dialog.
void TfmModifierFournisseur::abandon()
{
    dropEdits(dm_.ibdsFou, globale::gSignetFournisseur);
}

std::optional<qint64> TfmModifierFournisseur::creation(
    WorkingState& state, TdmMain& dm, QWidget* owner)
{
    // Set before the dialog is built, since its constructor already calls creationMode().
    state.FModeFournisseur = u'A';
    // Emptied first, because an empty bookmark after the dialog is how this method knows that
    // nothing was saved. A key left from an earlier call would be returned as a new supplier.
    globale::gSignetFournisseur.clear();
    if (!openIfClosed(dm.ibdsFou))
        return std::nullopt;
    TfmModifierFournisseur dialog(state, dm, owner);
    // Appended after the constructor has run and before the dialog shows, so that the bound edits
    // work on the new row.
    dm.ibdsFou.append();
    forms::showIfReady(dialog);
    if (globale::gSignetFournisseur.empty())
        return std::nullopt;
    return globale::gSignetFournisseur.front().toInt64();
}

int TfmModifierFournisseur::modification(WorkingState& state, TdmMain& dm, QWidget* owner)
{
    state.FModeFournisseur = u'M';
    // Without a current supplier there is nothing to bookmark or edit, and no dialog is built.
    if (!dm.ibdsFou.active() || dm.ibdsFou.isEmpty())
        return forms::mrAbort;
    globale::gSignetFournisseur = dm.ibdsFou.bookmark();
    // A separate copy, since a completed OK assigns the global bookmark again while the dialog is
    // shown.
    const db::Bookmark current = globale::gSignetFournisseur;
    TfmModifierFournisseur dialog(state, dm, owner);
    const int result = forms::showIfReady(dialog);
    // Done whatever the result, as both a save and a cancel may have moved the cursor. The dataset
    // is tested again because it may have been closed meanwhile.
    if (dm.ibdsFou.active())
        dm.ibdsFou.gotoBookmark(current);
    // The saved key does not stay in the global after a modification; the caller learns the
    // outcome from the returned result alone.
    globale::gSignetFournisseur.clear();
    return result;
}

} // namespace stock
