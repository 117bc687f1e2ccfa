/*
 * Builds and runs the dialog that creates, edits or shows one planned purchase of a contract. The
 * constructor lays out the widgets and wires them, then FormCreate fills them from the line it was
 * given. Article and supplier each have a code box and a name box that link keeps in step, and the
 * supplier chosen decides which replacements are offered. The same id lists are read again after
 * an article or supplier is created. OK checks the fields, then either deletes the line or saves
 * it, and the dialog closes only when that save went through.
 */
#include "purchasing/contracts/TfmModifierLigneMarche.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/articles/TfmArticles.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmModifierFournisseur.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The object name goes through QLatin1String, so it must stay plain Latin-1 text.
QComboBox* box(QWidget* parent, const char* name)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The contract and the line are copied, so the caller's own objects are not changed by editing.
// state and dm are kept as references and must outlive the dialog.
TfmModifierLigneMarche::TfmModifierLigneMarche(WorkingState& state, TdmMain& dm,
    const ContractRow& contract, Mode mode, const PlannedPurchase& line, qint64 fournisseurChoisi,
    QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , contract_(contract)
    , mode_(mode)
    , read_(line)
{
    setObjectName(QStringLiteral("fmModifierLigneMarche"));
    setWindowTitle(QStringLiteral("Prévisions d'achats de l'article"));
    setHelpContext(55);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Marché %1 - %2").arg(contract.code, contract.libelle), this));
    auto* grid = new QGridLayout;
    cmbCodeArt = box(this, "cmbCodeArt");
    cmbLibelleArt = box(this, "cmbLibelleArt");
    cmbLibelleArt->setMinimumWidth(220);
    btnAjoutArticle = forms::namedButton(this, "btnAjoutArticle", QStringLiteral("+"));
    btnAjoutArticle->setToolTip(QStringLiteral("Créer un article"));
    cmbCodeFou = box(this, "cmbCodeFou");
    cmbLibelleFou = box(this, "cmbLibelleFou");
    btnAjoutFou = forms::namedButton(this, "btnAjoutFou", QStringLiteral("+"));
    btnAjoutFou->setToolTip(QStringLiteral("Créer un fournisseur"));
    edtPrevision = new QLineEdit(this);
    edtPrevision->setObjectName(QStringLiteral("edtPrevision"));
    edtPrevision->setMaxLength(9);
    forms::installKeyRule(edtPrevision, forms::numericKeys({ 3 }));
    lblUnite = namedLabel(this, "lblUnite");
    edtPU = new QLineEdit(this);
    edtPU->setObjectName(QStringLiteral("edtPU"));
    edtPU->setMaxLength(15);
    edtPU->setMinimumWidth(110);
    edtPrevision->setMinimumWidth(110);
    // The limit is FNbDecimales + 1, the same figure FormCreate formats the price with, so a
    // stored price and a typed one follow one rule. The two must change together, as must the 3
    // used for the planned quantity.
    forms::installKeyRule(edtPU, forms::numericKeys({ state.FNbDecimales + 1 }));
    lblQteAchats = namedLabel(this, "lblQteAchats");
    lblValAchats = namedLabel(this, "lblValAchats");
    lblPourcentage = namedLabel(this, "lblPourcentage");
    grid->addWidget(new QLabel(QStringLiteral("Article"), this), 0, 0);
    grid->addWidget(cmbCodeArt, 0, 1);
    grid->addWidget(cmbLibelleArt, 0, 2);
    grid->addWidget(btnAjoutArticle, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Fournisseur"), this), 1, 0);
    grid->addWidget(cmbCodeFou, 1, 1);
    grid->addWidget(cmbLibelleFou, 1, 2);
    grid->addWidget(btnAjoutFou, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Prévisions achats"), this), 2, 0);
    grid->addWidget(edtPrevision, 2, 1);
    grid->addWidget(lblUnite, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("PU au marché"), this), 3, 0);
    grid->addWidget(edtPU, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quantité achats effectués :"), this), 4, 0);
    grid->addWidget(lblQteAchats, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valeur achats effectués TTC :"), this), 5, 0);
    grid->addWidget(lblValAchats, 5, 1);
    auto* soit = new QHBoxLayout;
    soit->addWidget(new QLabel(QStringLiteral("soit"), this));
    soit->addWidget(lblPourcentage);
    soit->addWidget(new QLabel(QStringLiteral("%"), this));
    grid->addLayout(soit, 5, 2);
    layout->addLayout(grid);
    chkRemplacement = new QCheckBox(QStringLiteral("Fournisseur de remplacement"), this);
    chkRemplacement->setObjectName(QStringLiteral("chkRemplacement"));
    layout->addWidget(chkRemplacement);
    grpRemplacement = new QGroupBox(QStringLiteral("Fournisseur de remplacement"), this);
    grpRemplacement->setObjectName(QStringLiteral("grpRemplacement"));
    auto* r = new QGridLayout(grpRemplacement);
    cmbCodeFou2 = box(grpRemplacement, "cmbCodeFou2");
    cmbLibelleFou2 = box(grpRemplacement, "cmbLibelleFou2");
    cmbLibelleFou2->setMinimumWidth(220);
    mskDateFou2 = new forms::DateEdit(grpRemplacement);
    mskDateFou2->setObjectName(QStringLiteral("mskDateFou2"));
    spdDateFou2 = forms::namedButton(grpRemplacement, "spdDateFou2", QStringLiteral("..."));
    r->addWidget(cmbCodeFou2, 0, 0);
    r->addWidget(cmbLibelleFou2, 0, 1, 1, 2);
    r->addWidget(
        new QLabel(QStringLiteral("Date remplacement fournisseur"), grpRemplacement), 1, 0);
    r->addWidget(mskDateFou2, 1, 1);
    r->addWidget(spdDateFou2, 1, 2);
    layout->addWidget(grpRemplacement);
    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } },
        { { &btnFermer, "btnFermer", QStringLiteral("&Fermer"), forms::Before::Help } }));

    on(btnOK, &QPushButton::clicked, &TfmModifierLigneMarche::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierLigneMarche::btnAnnulerClick);
    // Visible in View mode only, where it takes the place of OK and Annuler.
    on(btnFermer, &QPushButton::clicked, [this](bool) { closeCompleted(forms::mrOk, btnFermer); });
    on(btnAide, &QPushButton::clicked, &TfmModifierLigneMarche::btnAideClick);
    on(btnAjoutArticle, &QPushButton::clicked, &TfmModifierLigneMarche::btnAjoutArticleClick);
    on(btnAjoutFou, &QPushButton::clicked, &TfmModifierLigneMarche::btnAjoutFouClick);
    on(spdDateFou2, &QPushButton::clicked, &TfmModifierLigneMarche::spdDateFou2Click);
    // toggled also fires when the box is ticked from code, so the setChecked in FormCreate reaches
    // updateReplacement as a user's click does.
    on(chkRemplacement, &QCheckBox::toggled, [this](bool) { chkRemplacementClick(); });
    onFieldExit(edtPrevision, [this] { edtPrevisionExit(); });
    // The id is read from the name box whichever box was used, because link has brought both in
    // step before this runs. An article absent from units_ leaves the label as it was.
    link(cmbCodeArt, cmbLibelleArt, [this] {
        const qint64 art = chosen(cmbLibelleArt);
        for (const auto& [id, unite] : units_)
            if (id == art)
                lblUnite->setText(unite);
    });
    // Another supplier changes which replacements are allowed, and having one at all is a
    // condition for showing the group.
    link(cmbCodeFou, cmbLibelleFou, [this] {
        fillReplacements();
        updateReplacement();
    });
    link(cmbCodeFou2, cmbLibelleFou2);

    // Must come after every widget exists and is wired, since FormCreate fills, hides or disables
    // nearly all of them.
    FormCreate();
    // Has to follow FormCreate, which sets the supplier of a new line to none. The replacement
    // lists are then rebuilt so that the preselected supplier is not offered as its own
    // replacement.
    if (mode == Mode::Creation && fournisseurChoisi != 0) {
        choose(cmbCodeFou, cmbLibelleFou, fournisseurChoisi);
        fillReplacements();
    }
}

TfmModifierLigneMarche::~TfmModifierLigneMarche() = default;

// Wires both directions of a code and name pair, so a pick in either box is carried to the other.
// It listens to activated, which Qt emits for a user's pick and not for a selection made in code.
// The two handlers therefore cannot set each other off, and code that selects a supplier itself
// has to call fillReplacements afterwards.
void TfmModifierLigneMarche::link(QComboBox* code, QComboBox* name, std::function<void()> changed)
{
    for (const auto& pair : { std::pair { code, name }, std::pair { name, code } }) {
        QComboBox* from = pair.first;
        QComboBox* to = pair.second;
        // Captured by value because the handler outlives this call: from, to and the callback are
        // copied into it.
        on(from, &QComboBox::activated, [=, this](int i) {
            if (i < 0)
                return;
            // The other box is brought in step first, as the callbacks read the name box even when
            // the pick was made in the code box.
            followPick(from, to);
            if (changed)
                changed();
        });
    }
}

// Loads the article and supplier lists, the unit of each article and the supplier copy that
// fillReplacements works from. It runs at opening and again after a creation, so that the new
// record can be selected. The replacement boxes are not touched here, so callers follow it with
// fillReplacements.
void TfmModifierLigneMarche::readLists()
{
    fillPickLists(dm_.STOCKDatabase, cmbCodeArt,
        QStringLiteral("select art_id, art_code from article order by art_code collate PXW_INTL"),
        cmbLibelleArt,
        QStringLiteral(
            "select art_id, art_libelle from article order by art_libelle collate PXW_INTL"));
    // A supplier has no separate code: its id is shown as the code, and the list is ordered by it.
    fillPickLists(dm_.STOCKDatabase, cmbCodeFou,
        QStringLiteral("select fou_id, fou_id as fou_code from fournisseur order by 1"),
        cmbLibelleFou,
        QStringLiteral(
            "select fou_id, fou_libelle from fournisseur order by fou_libelle collate PXW_INTL"));
    units_.clear();
    // The outer join keeps articles that have no unit; their label comes out empty.
    db::readEachRow(dm_.STOCKDatabase,
        QStringLiteral("select a.art_id, u.uni_libelle from article a left outer join unite u on "
                       "(u.uni_id = a.uni_id)"),
        {}, [&](const db::Query& u) {
            units_.push_back({ u.field(0).toInt64(), u.field(1).toString() });
        });
    // Taken from the name box just filled, so the copy has the same suppliers in the same name
    // order and needs no further query.
    suppliers_.clear();
    for (int i = 0; i < cmbLibelleFou->count(); ++i)
        suppliers_.push_back(
            { cmbLibelleFou->itemData(i).toLongLong(), cmbLibelleFou->itemText(i) });
}

// Returns 0 when nothing is selected. The rest of the dialog treats 0 as no article or no
// supplier, so it must not be a real id.
qint64 TfmModifierLigneMarche::chosen(const QComboBox* b) const
{
    return b->currentIndex() < 0 ? 0 : b->currentData().toLongLong();
}

void TfmModifierLigneMarche::choose(QComboBox* code, QComboBox* name, qint64 id)
{
    showInPickLists(code, name, id);
}

// Rebuilds both replacement boxes from suppliers_ without the line's supplier. With suppliers 3, 5
// and 8 and supplier 5 on the line, only 3 and 8 are offered.
void TfmModifierLigneMarche::fillReplacements()
{
    // Never the line's own supplier.
    const qint64 own = chosen(cmbLibelleFou);
    // Read before the boxes are cleared, or the user's earlier choice would be lost on each
    // rebuild.
    const qint64 kept = chosen(cmbLibelleFou2);
    cmbCodeFou2->clear();
    cmbLibelleFou2->clear();
    // suppliers_ is in name order, so a copy is sorted for the code box. Pairs compare by the
    // numeric id first, which puts 9 before 10.
    std::vector<std::pair<qint64, QString>> byId = suppliers_;
    std::sort(byId.begin(), byId.end());
    for (const auto& [id, name] : byId)
        if (id != own)
            cmbCodeFou2->addItem(QString::number(id), id);
    for (const auto& [id, name] : suppliers_)
        if (id != own)
            cmbLibelleFou2->addItem(name, id);
    // Qt makes the first item added to an empty box the current one, so the selection has to be
    // set again after filling.
    choose(cmbCodeFou2, cmbLibelleFou2, kept);
}

// Fills the dialog for its mode. The order matters: lists before selections, the line's supplier
// before fillReplacements, and the replacement after it, because its boxes are empty until then.
void TfmModifierLigneMarche::FormCreate()
{
    setModalResult(forms::mrOk);
    readLists();
    grpRemplacement->hide();
    btnFermer->setVisible(mode_ == Mode::View);
    btnOK->setVisible(mode_ != Mode::View);
    btnAnnuler->setVisible(mode_ != Mode::View);
    if (mode_ != Mode::Creation) {
        choose(cmbCodeArt, cmbLibelleArt, read_.artId);
        choose(cmbCodeFou, cmbLibelleFou, read_.fouId);
        lblUnite->setText(read_.unite);
        edtPrevision->setText(core::formatNumber(read_.prevu, 3));
        edtPU->setText(core::formatNumber(read_.prix, state_.FNbDecimales + 1));
        lblQteAchats->setText(core::formatFloat(state_.FFormatQuantite, read_.cumulQte));
        lblValAchats->setText(core::formatFloat(state_.FFormatPU, read_.cumulVal));
        fillReplacements();
        if (read_.fou2 != 0) {
            choose(cmbCodeFou2, cmbLibelleFou2, read_.fou2);
            mskDateFou2->setDate(read_.dateFou2);
            chkRemplacement->setChecked(true);
        }
        // Once the line is in use its article and supplier are fixed and the creation buttons go,
        // while the quantity, price and replacement can still be edited.
        if (read_.used())
            for (QWidget* w : std::initializer_list<QWidget*> { cmbCodeArt, cmbLibelleArt,
                     cmbCodeFou, cmbLibelleFou, btnAjoutArticle, btnAjoutFou }) {
                w->setEnabled(false);
                if (w == btnAjoutArticle || w == btnAjoutFou)
                    w->hide();
            }
    } else {
        choose(cmbCodeArt, cmbLibelleArt, 0);
        choose(cmbCodeFou, cmbLibelleFou, 0);
        fillReplacements();
    }
    // Both read what the widgets hold, so they run after the fields are filled in either branch.
    showPercentage();
    updateReplacement();
    // Done last so that it overrides whatever the steps above left enabled. Disabling the group
    // also disables the boxes, date and button inside it.
    if (mode_ == Mode::View)
        for (QWidget* w : std::initializer_list<QWidget*> { cmbCodeArt, cmbLibelleArt, cmbCodeFou,
                 cmbLibelleFou, btnAjoutArticle, btnAjoutFou, edtPrevision, edtPU, chkRemplacement,
                 grpRemplacement })
            w->setEnabled(false);
}

// Works from the text in the field, not the stored plan, so the share follows an edit. With 50
// bought and 200 planned it gives 50 / 200 * 100 = 25. An empty, unreadable or zero quantity
// blanks the label, which also avoids dividing by zero.
void TfmModifierLigneMarche::showPercentage()
{
    const double prevu = core::parseNumber(edtPrevision->text()).value_or(0);
    lblPourcentage->setText(
        prevu == 0 ? QString() : core::formatFixed(read_.cumulQte / prevu * 100, 2, 4));
}

// Besides the display, this decides what is saved: btnOKClick takes a replacement only while the
// group is not hidden.
void TfmModifierLigneMarche::updateReplacement()
{
    grpRemplacement->setVisible(chkRemplacement->isChecked() && chosen(cmbLibelleFou) != 0);
}

void TfmModifierLigneMarche::chkRemplacementClick()
{
    updateReplacement();
}

void TfmModifierLigneMarche::edtPrevisionExit()
{
    showPercentage();
}

void TfmModifierLigneMarche::spdDateFou2Click()
{
    if (const auto d = pickDate(state_, mskDateFou2, PickBounds::anyDay(), state_.dateTravail()))
        mskDateFou2->setDate(*d);
}

// The lists are read again before selecting, as the new article is not in them yet. readLists also
// reloads the suppliers, hence the fillReplacements.
void TfmModifierLigneMarche::btnAjoutArticleClick()
{
    if (const std::optional<qint64> created = TfmArticles::ajouterArticle(state_, dm_, this)) {
        readLists();
        choose(cmbCodeArt, cmbLibelleArt, *created);
        fillReplacements();
    }
}

void TfmModifierLigneMarche::btnAjoutFouClick()
{
    const std::optional<qint64> created = TfmModifierFournisseur::creation(state_, dm_, this);
    // Done whether or not a supplier was created, so the shared supplier datasets and bookmark are
    // reset after a cancelled creation too.
    endFamilies({ &dm_.ibtFou }, { &dm_.ibdsFou });
    globale::gSignetFournisseur.clear();
    if (created) {
        readLists();
        choose(cmbCodeFou, cmbLibelleFou, *created);
        fillReplacements();
    }
}

// Checks in turn the fields, the article, the supplier and the replacement date, and the first
// refusal leaves the dialog open with nothing written. A planned quantity of 0 then leads to
// deletion, any other to a save.
void TfmModifierLigneMarche::btnOKClick()
{
    if (mode_ == Mode::View) {
        closeCompleted(forms::mrOk, btnOK);
        return;
    }
    if (!fieldsValid())
        return;
    // Starts from the line as read, so values the dialog does not edit are passed on unchanged.
    PlannedPurchase edited = read_;
    edited.artId = chosen(cmbLibelleArt);
    edited.fouId = chosen(cmbLibelleFou);
    // An empty or unreadable quantity counts as 0 and so ends in the deletion question below.
    edited.prevu = core::parseNumber(edtPrevision->text()).value_or(0);
    edited.prix = core::parseNumber(edtPU->text()).value_or(0);
    if (edited.artId == 0) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_007")));
        return;
    }
    if (edited.fouId == 0) {
        forms::showMessage(TexteMessage(QStringLiteral("FOU_001")));
        return;
    }
    // isHidden tells whether the group itself was hidden, regardless of whether the dialog is on
    // screen. Unticking the box therefore drops the replacement, even though its lists keep their
    // selection, and the date goes with it.
    edited.fou2 = !grpRemplacement->isHidden() ? chosen(cmbLibelleFou2) : 0;
    edited.dateFou2 = edited.fou2 ? mskDateFou2->date().value_or(QDate()) : QDate();
    // The date is passed as an optional so that an empty one is refused too. It must fall strictly
    // between the contract's first and last day: for 1 January to 31 December, 2 January is the
    // earliest accepted.
    if (edited.fou2 != 0) {
        if (const std::optional<QString> code
            = replacementDateRefusal(mskDateFou2->date(), contract_.debut, contract_.fin)) {
            forms::showMessage(TexteMessage(*code));
            return;
        }
    }
    const bool creation = mode_ == Mode::Creation;
    // A new line has nothing stored, so confirming just closes the dialog. An existing one is
    // deleted by the article it was read with, since the user may have picked another one
    // meanwhile. saved_ stays 0 in both cases.
    if (edited.prevu == 0) {
        if (!forms::confirm(QStringLiteral(
                "ATTENTION : CET ENREGISTREMENT EST INCOMPLET ET SERA SUPPRIME ?\n")))
            return;
        // A deletion that did not go through leaves the dialog open, as a failed save does.
        if (!creation && runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
                deletePlannedPurchase(save, dm_.STOCKDatabase, contract_.id, read_.artId);
            }) != forms::SaveOutcome::Saved)
            return;
        closeCompleted(forms::mrOk, btnOK);
        return;
    }
    // savePlannedPurchase receives the line before and after editing. For a new line the article
    // before is set to 0, so it names no stored line whatever the caller passed in.
    PlannedPurchase read = read_;
    if (creation)
        read.artId = 0;
    if (runStockSave({ &dm_.STOCKDatabase },
            [&](db::Save& save) {
                savePlannedPurchase(save, dm_.STOCKDatabase, contract_, read, edited);
            })
        != forms::SaveOutcome::Saved)
        return;
    // Set only after a successful save, so savedArticle() still returns 0 after a cancel, a
    // refusal or a deletion.
    saved_ = edited.artId;
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierLigneMarche::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierLigneMarche::btnAideClick()
{
    showHelp();
}

} // namespace stock
