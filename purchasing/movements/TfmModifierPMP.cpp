/*
 * Shows two weighted average prices for checking and hands back the ones the user accepts. The
 * constructor fills both fields from the price check. Leaving a field and pressing OK both go
 * through price(), so the text shown and the value returned are rounded alike. btnOKClick sets
 * confirmed_ once its checks pass and BtnAnnulerClick empties it; the opener reads the result
 * through confirmed() after the dialog closes. The prices stay in memory here, and storing them is
 * left to the caller.
 */
#include "purchasing/movements/TfmModifierPMP.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmModifierPMP::TfmModifierPMP(WorkingState& state, const purchasing::PriceCheck& check,
    const std::pair<QString, QString>& corrected, const std::pair<QString, QString>& chosen,
    QWidget* parent)
    : forms::Form(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("fmModifierPMP"));
    setWindowTitle(QStringLiteral("Correction du prix moyen pondéré"));
    setHelpContext(35);
    setCloseQuestion(QStringLiteral(
        "Voulez-vous fermer cette fenêtre sans enregistrer les modifications de PMP?"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral(
            "Les prix moyens pondérés ont été recalculés mais peuvent ne pas être exacts."),
        this));
    layout->addWidget(new QLabel(QStringLiteral("Veuillez les vérifier et éventuellement apporter "
                                                "les rectifications nécessaires."),
        this));
    const int decimals = core::valueDecimals(state.FNbDecimales);
    // Both price fields are made here so that they share the same key rule and number of decimals.
    // Those decimals are also the ones priceExit() writes back with.
    auto priceEdit = [this, decimals](QWidget* parent, const char* name, double v) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        forms::installKeyRule(e, forms::numericKeys({ decimals, -1, false }));
        e->setText(core::formatFixed(v, decimals, 11));
        // A click selects the whole price, so that typing replaces it.
        onClick(e, [e] { e->selectAll(); });
        return e;
    };
    grpACorriger = new QGroupBox(QStringLiteral("A corriger"), this);
    grpACorriger->setObjectName(QStringLiteral("grpACorriger"));
    auto* a = new QGridLayout(grpACorriger);
    lblCodeArticleACorriger = namedLabel(grpACorriger, "lblCodeArticleACorriger", corrected.first);
    lblLibelleArticleACorriger
        = namedLabel(grpACorriger, "lblLibelleArticleACorriger", corrected.second);
    edtPMP = priceEdit(grpACorriger, "edtPMP", check.correctedArticlePrice);
    int row = 0;
    addRows(a, row,
        { { "Code article ", lblCodeArticleACorriger },
            { "Libellé article", lblLibelleArticleACorriger }, { "Prix Moyen Pondéré ", edtPMP } });
    layout->addWidget(grpACorriger);
    grpCorrection = new QGroupBox(QStringLiteral("Correction"), this);
    grpCorrection->setObjectName(QStringLiteral("grpCorrection"));
    auto* c = new QGridLayout(grpCorrection);
    lblcodeArticle = namedLabel(grpCorrection, "lblcodeArticle", chosen.first);
    lblLibelleArticle = namedLabel(grpCorrection, "lblLibelleArticle", chosen.second);
    edtPMP2 = priceEdit(grpCorrection, "edtPMP2", check.chosenArticlePrice);
    // The second group has a grid of its own, so its rows start again at 0.
    row = 0;
    addRows(c, row,
        { { "Code article ", lblcodeArticle }, { "Libellé article", lblLibelleArticle },
            { "Prix Moyen Pondéré ", edtPMP2 } });
    layout->addWidget(grpCorrection);
    // The enabled state doubles as a flag: btnOKClick reads it to decide whether the first price
    // is checked and returned.
    edtPMP->setEnabled(!check.sameArticle);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &BtnAnnuler, "BtnAnnuler" }, .help = { &btnAide } }));
    on(btnOK, &QPushButton::clicked, &TfmModifierPMP::btnOKClick);
    on(BtnAnnuler, &QPushButton::clicked, &TfmModifierPMP::BtnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierPMP::btnAideClick);
    onFieldExit(edtPMP, [this] { edtPMPExit(); });
    onFieldExit(edtPMP2, [this] { edtPMP2Exit(); });
    setModalResult(forms::mrOk);
}

// A text that cannot be read as a number counts as 0, which btnOKClick then refuses. With a
// precision of three decimals, 1.23456 is read as 1.235.
double TfmModifierPMP::price(const QLineEdit* edit) const
{
    return core::roundToValuePrecision(
        core::parseNumber(edit->text()).value_or(0), state_.FNbDecimales);
}

void TfmModifierPMP::priceExit(QLineEdit* edit)
{
    edit->setText(core::formatFixed(price(edit), core::valueDecimals(state_.FNbDecimales), 11));
}

void TfmModifierPMP::btnOKClick()
{
    if (!fieldsValid())
        return;
    // The test is on the rounded price, so 0.0004 counts as zero at three decimals. A disabled
    // first field is left out, since its value is not returned.
    if ((edtPMP->isEnabled() && price(edtPMP) == 0) || price(edtPMP2) == 0) {
        forms::showMessage(QStringLiteral("PRIX MOYEN PONDERE NUL.\n\nVALIDATION IMPOSSIBLE."));
        return;
    }
    // With the first field disabled, correctedArticle keeps its initial state and chosenArticle
    // alone is filled.
    purchasing::ConfirmedPrices prices;
    if (edtPMP->isEnabled())
        prices.correctedArticle = price(edtPMP);
    prices.chosenArticle = price(edtPMP2);
    // Set before closing, so that the opener finds the prices when the dialog returns.
    confirmed_ = prices;
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierPMP::BtnAnnulerClick()
{
    confirmed_.reset();
    closeCancelled(forms::mrCancel, BtnAnnuler);
}

void TfmModifierPMP::btnAideClick()
{
    showHelp();
}

} // namespace stock
