/*
 * Asks for the working date at start-up and, in the food domain, decides whether the run may go
 * on. The constructor builds the form and fills it from the working state and the globals; OK then
 * checks the date, runs the gates in turn and closes with a result the caller reads. The
 * establishment row is read once and shared by the gates, each of which relies on the ones before
 * it. Reads use transactions that are always rolled back, while changes are stored through
 * forms::runSave. The date typed stays in its field for the caller to fetch.
 */
#include "stock/TfmAccueil.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stock/StartupPicture.h"
#include "stock/TFmRecup.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Creates a label owned by `parent`. `pointDelta` is added to the default font size, so 10 turns a
// 9-point font into 19 points; with no delta and no bold, the font is left alone.
QLabel* label(QWidget* parent, const QString& text, int pointDelta = 0, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (pointDelta || bold) {
        QFont f = l->font();
        f.setPointSize(f.pointSize() + pointDelta);
        f.setBold(bold);
        l->setFont(f);
    }
    return l;
}

} // namespace

// The data sets are built on transactions declared before them in the class, so each transaction
// exists first and is destroyed last. They use the parameter `dm` because the member dm_ is
// declared after them and is not yet bound at that point.
TfmAccueil::TfmAccueil(WorkingState& state, TdmMain& dm, QWidget* parent)
    : Form(parent)
    , lblNom(label(this, QStringLiteral("STOCK"), 10, true))
    , lblNumrne(label(this, QString(), 0, true))
    , lblModule(label(this, QString(), 4, true))
    , ImgLogo(new QLabel(this))
    , mskDatetravail(new forms::DateEdit(this))
    , spdDate(new QToolButton(this))
    , IBTransactionEta(dm.STOCKDatabase, db::TransactionOptions::stableRead(),
          QStringLiteral("IBTransactionEta"))
    , IBTEta(IBTransactionEta, QStringLiteral("IBTEta"))
    , IBTransactionAct(dm.STOCKDatabase, db::TransactionOptions::stableRead(),
          QStringLiteral("IBTransactionAct"))
    , IBTAct(IBTransactionAct, QStringLiteral("IBTAct"))
    , IBQueryTestBascule(dm.ibTransaction1, QString(), QStringLiteral("IBQueryTestBascule"))
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmAccueil"));
    setWindowTitle(QStringLiteral("Bienvenue dans la gestion des STOCKS"));
    lblNom->setObjectName(QStringLiteral("lblNom"));
    lblNumrne->setObjectName(QStringLiteral("lblNumrne"));
    lblModule->setObjectName(QStringLiteral("lblModule"));
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    mskDatetravail->setObjectName(QStringLiteral("mskDatetravail"));
    spdDate->setObjectName(QStringLiteral("spdDate"));
    spdDate->setText(QStringLiteral("..."));
    spdDate->setToolTip(QStringLiteral("Affichage du calendrier"));
    spdDate->setStatusTip(QStringLiteral("Affichage du calendrier"));
    ImgLogo->setFixedSize(96, 96);
    ImgLogo->setAlignment(Qt::AlignCenter);
    lblNom->setCursor(Qt::PointingHandCursor);

    // Only the SQL and the update keys are set here; nothing is opened until OK is pressed in the
    // food domain.
    IBTEta.setSelectSql(QStringLiteral("select * from etablissement"));
    IBTEta.setUpdateTable(QStringLiteral("ETABLISSEMENT"), { QStringLiteral("ETA_CODE") });
    IBTAct.setSelectSql(QStringLiteral("select * from activite where act_id = :ACT_ID"));
    IBTAct.setUpdateTable(QStringLiteral("ACTIVITE"), { QStringLiteral("ACT_ID") });

    auto* titres = new QVBoxLayout;
    titres->addWidget(label(this, QStringLiteral("Gestion du stock"), 4, true));
    titres->addWidget(label(this, QStringLiteral("Pelgar")));
    titres->addWidget(label(this, QStringLiteral("Windows")));
    titres->addWidget(lblNom);
    auto* haut = new QHBoxLayout;
    haut->addWidget(ImgLogo);
    haut->addLayout(titres);
    haut->addStretch();

    auto* champs = new QGridLayout;
    champs->addWidget(label(this, QStringLiteral("Numéro établissement")), 0, 0);
    champs->addWidget(lblNumrne, 0, 1, 1, 2);
    champs->addWidget(label(this, QStringLiteral("Date de travail")), 1, 0);
    champs->addWidget(mskDatetravail, 1, 1);
    champs->addWidget(spdDate, 1, 2);

    // Fills the three button pointers through the addresses given, so it must come before the
    // connections below that use them.
    QHBoxLayout* const boutons = forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(lblModule);
    layout->addLayout(champs);
    layout->addLayout(boutons);

    setCloseQuestion(kQuitter);
    setHelpContext(1);
    abandonRollsBack(IBTransactionEta);
    abandonRollsBack(IBTransactionAct);

    on(btnOK, &QPushButton::clicked, &TfmAccueil::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmAccueil::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmAccueil::btnAideClick);
    on(spdDate, &QToolButton::clicked, &TfmAccueil::spdDateClick);
    onFieldExit(mskDatetravail, [this] { mskDatetravailExit(); });
    // QLabel has no clicked signal, so clicks on the title are caught in eventFilter.
    lblNom->installEventFilter(this);

    // Last, because it writes into the labels and scales the picture to the fixed size given to
    // ImgLogo above.
    FormCreate();
}

// Ends the reading transactions while the data sets and transactions still exist, whichever way
// the dialog was closed.
TfmAccueil::~TfmAccueil()
{
    finTransactions();
}

void TfmAccueil::FormCreate()
{
    setModalResult(forms::mrOk);
    lblNumrne->setText(globale::gUAJ);
    lblModule->setText(globale::gNomDomaine);
    // A picture that cannot be read leaves the dialog without one.
    afficheImageDomaine(ImgLogo, globale::gImageDomaine, true);
    mskDatetravail->setDate(state_.dateTravail());
}

// Acts on the release of any mouse button over the title and returns true, so the label does not
// handle that event as well. Everything else goes to the base class.
bool TfmAccueil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblNom && event->type() == QEvent::MouseButtonRelease) {
        lblNomClick();
        return true;
    }
    return Form::eventFilter(watched, event);
}

QString TfmAccueil::texteDate() const
{
    return mskDatetravail->text();
}

std::optional<QDate> TfmAccueil::date() const
{
    return mskDatetravail->date();
}

void TfmAccueil::mskDatetravailExit()
{
    workingDateExit(state_, mskDatetravail);
}

void TfmAccueil::spdDateClick()
{
    // When no date is picked, the field keeps what it had.
    if (const auto picked = pickDate(state_, mskDatetravail))
        mskDatetravail->setDate(*picked);
}

void TfmAccueil::btnAnnulerClick()
{
    close(); // asks kQuitter
}

void TfmAccueil::lblNomClick()
{
    close();
}

void TfmAccueil::btnAideClick()
{
    showHelp();
}

// Without a readable date, OK runs the field's exit handling and leaves the dialog open. A refused
// gate closes with mrAbort, which differs from mrOk and so ends the run. Outside the food domain
// the gates are skipped. The transactions are ended before closing on both paths.
void TfmAccueil::btnOKClick()
{
    if (!mskDatetravail->date()) {
        mskDatetravailExit();
        return;
    }
    if (globale::domaineAlimentaire() && !controlesAlimentaires()) {
        finTransactions();
        closeCancelled(forms::mrAbort, btnOK);
        return;
    }
    finTransactions();
    closeCompleted(forms::mrOk, btnOK);
}

// Can be called repeatedly: it starts the transaction and opens the table only where that is not
// already done. Errors are left to the callers, which both catch them and show a message.
void TfmAccueil::ouvreEtablissement()
{
    IBTransactionEta.ensureActive();
    if (!IBTEta.active())
        IBTEta.open();
}

// Runs the gates on the row opened first. The order matters: the recovery question may reread the
// row, the activity step then uses it, and only after that are the reading transactions ended. The
// last gate works on the main module's transaction instead. The activity step cannot refuse the
// start; the other two can.
bool TfmAccueil::controlesAlimentaires()
{
    try {
        ouvreEtablissement();
    } catch (const std::exception&) {
        forms::error(QStringLiteral("Problème lors de l'ouverture de la table IBTEta"));
        return false;
    }
    // Trimmed, so spaces around the stored value do not hide the "N".
    if (IBTEta.value(QStringLiteral("ETA_RECUP")).toString().trimmed() == QLatin1String("N")) {
        if (!questionRecuperation())
            return false;
    }
    retourGestionAlimentaire();
    finTransactions();
    return basculeOnilait();
}

// Returns true only after NON, with the row open again for the next gate. OUI and the close box
// both return false, and since "N" is still stored, the question comes back at the next start.
bool TfmAccueil::questionRecuperation()
{
    int reponse = forms::mrCancel;
    {
        TFmRecup recup;
        reponse = recup.showModal();
    }
    if (reponse == forms::mrYes) {
        forms::showMessage(QStringLiteral("VOUS DEVEZ LANCER VOTRE RECUPERATION DES DONNEES DE "
                                          "Orvo AVANT D'UTILISER L'APPLICATION TORVEL."));
        return false;
    }
    if (reponse != forms::mrNo)
        return false; // closed by its close box: the run ends without a word
    const forms::SaveOutcome outcome = forms::runSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            IBTEta.edit();
            IBTEta.setValue(QStringLiteral("ETA_RECUP"), QStringLiteral("A"));
            IBTEta.post();
            IBTEta.applyUpdates(save);
        },
        forms::showFailure);
    // A save that did not go through leaves the edit pending in the data set, so it is dropped.
    // The start still goes on after the failure is shown, and the stored "N" brings the question
    // back next time.
    if (outcome != forms::SaveOutcome::Saved)
        IBTEta.cancelUpdates();
    // Read the row again as it now stands.
    try {
        // The old transaction is ended so that ouvreEtablissement begins a new one, which can see
        // what the save has just stored.
        if (IBTransactionEta.active())
            IBTransactionEta.rollback();
        ouvreEtablissement();
    } catch (const std::exception&) {
        forms::error(QStringLiteral("Problème lors de l'ouverture de la table IBTEta"));
        return false;
    }
    return true;
}

// Offers to make activity 1 current again and does nothing when it already is. Refusing the offer
// or failing to save does not stop the start: the activity simply stays as it was.
void TfmAccueil::retourGestionAlimentaire()
{
    const int activite = IBTEta.value(QStringLiteral("ACT_ID")).toInt();
    if (activite == 1)
        return;
    QString libelle;
    try {
        IBTransactionAct.ensureActive();
        // Closed before the new parameter is set, so that open runs the query for this activity.
        // If reading fails or finds no row, the question is still asked with an empty activity
        // name.
        IBTAct.close();
        IBTAct.setParam(QStringLiteral("ACT_ID"), activite);
        IBTAct.open();
        if (!IBTAct.isEmpty())
            libelle = IBTAct.value(QStringLiteral("ACT_LIBELLE")).toString();
    } catch (const std::exception&) {
        forms::error(QStringLiteral("Problème lors de l'ouverture de la table IBTAct"));
    }
    const bool retour = forms::confirm(
        QStringLiteral("ATTENTION : Vous n'êtes pas en 'GESTION ALIMENTAIRE' mais en activité '")
        + libelle + QStringLiteral("'. Voulez-vous vous remettre en 'GESTION ALIMENTAIRE'?\r\n"));
    if (retour) {
        const forms::SaveOutcome outcome = forms::runSave(
            { &dm_.STOCKDatabase },
            [&](db::Save& save) {
                IBTEta.edit();
                IBTEta.setValue(QStringLiteral("ACT_ID"), 1);
                IBTEta.post();
                IBTEta.applyUpdates(save);
            },
            [](const std::exception&) { forms::error(TexteMessage(QStringLiteral("G_003"))); });
        if (outcome != forms::SaveOutcome::Saved)
            IBTEta.cancelUpdates();
    }
    db::rollbackQuietly(IBTransactionAct);
}

// Looks for the table in the database's system catalogue before selecting from it, since a query
// on a table that does not exist would raise an error instead of giving the user the proper
// warning. A version such as "9.1" refuses the start; "10.2" or an empty table lets it go on.
bool TfmAccueil::basculeOnilait()
{
    try {
        dm_.ibTransaction1.ensureActive();
        IBQueryTestBascule.close();
        IBQueryTestBascule.setSql(QStringLiteral("SELECT DISTINCT RDB$RELATION_NAME \n"
                                                 "FROM RDB$RELATION_CONSTRAINTS \n"
                                                 "WHERE RDB$RELATION_NAME = 'VERSIONS_BASE'"));
        IBQueryTestBascule.open();
        const bool table = !IBQueryTestBascule.eof();
        IBQueryTestBascule.close();
        if (!table) {
            forms::warning(
                QStringLiteral("Vous devez effectuer la bascule ONILAIT pour cet établissement"));
            return false;
        }
        IBQueryTestBascule.setSql(QStringLiteral("SELECT VERSION\nFROM VERSIONS_BASE "));
        IBQueryTestBascule.open();
        const QString version = IBQueryTestBascule.eof()
            ? QString()
            : IBQueryTestBascule.field(0).toString().trimmed();
        IBQueryTestBascule.close();
        if (dm_.ibTransaction1.active())
            dm_.ibTransaction1.rollback();
        if (version.contains(QStringLiteral("9."))) {
            forms::warning(
                QStringLiteral("Vous devez terminer la bascule ONILAIT de cet établissement"));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        forms::showFailure(e);
    }
    // Reached only after an exception: the failure has been shown, the transaction is undone
    // quietly, and the start is refused.
    db::rollbackQuietly(dm_.ibTransaction1);
    return false;
}

// Called by the gates, by OK and by the destructor, so it may run several times for one dialog.
// Nothing is lost by rolling back, because the changes are stored through the saves.
void TfmAccueil::finTransactions() noexcept
{
    for (db::Transaction* t : { &IBTransactionEta, &IBTransactionAct })
        db::rollbackQuietly(*t);
}

} // namespace stock
