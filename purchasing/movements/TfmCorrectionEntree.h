#pragma once
#include <QString>

#include <memory>
#include <optional>

#include "platform/db/Transaction.h"
#include "platform/forms/Form.h"
#include "purchasing/movements/EntryEditors.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// What the entries list hands the correction dialog: a new correction of the entry
// `movementId`, or a view of the correction row `movementId`.
struct CorrectionOpening {
    bool view = false;
    qint64 movementId = 0;
};

// The correction of an entry already on a confirmed sheet ("Création d'une nouvelle
// correction d'entrée", "Visualisation d'une correction d'entrée"): the page "A CORRIGER "
// shows the corrected entry, the page "CORRECTION " holds the right values. OK checks them
// in their order, then one save posts the correction through the engine (reversal row,
// correction row, the effects of both), checks the stocks, asks the weighted-average-price
// check when the prices moved and writes the prices confirmed.
class TfmCorrectionEntree : public forms::Form
{
public:
    TfmCorrectionEntree(WorkingState& state, TdmMain& dm, const CorrectionOpening& opening,
        QWidget* parent = nullptr);
    ~TfmCorrectionEntree() override;

    // The correction row saved, 0 when none was.
    qint64 correctionEnregistree() const { return savedId_; }
    purchasing::EntryEditors& editors() { return *editors_; }

    forms::DateEdit* mskDate;
    QPushButton* spdDate;
    QLabel* dbtextMvtNumCor;
    QLineEdit* dbedtJustificatif;
    QPushButton* spdJustificatif;
    QListWidget* dbgdrJustificatif;
    QTabWidget* pcArticle;
    QWidget* tshtACorriger;
    QWidget* tshtCorrection;
    QLabel* lblArticleACorriger;
    QLabel* lblFournisseurACorriger;
    QLabel* lblQuantiteACorriger;
    QLabel* lblPUACorriger;
    QCheckBox* chkTTC;
    QCheckBox* chkGratuit;
    QCheckBox* chkOnilait;
    QLabel* dbtextStockIni;
    QLabel* lblNouvStock2;
    QPushButton* BtnOK;
    QPushButton* BtnAnnuler;
    QPushButton* BtnAide;

    void BtnOKClick();
    void BtnAnnulerClick();
    void BtnAideClick();
    void spdDateClick();
    bool mskDateExit();
    void spdJustificatifClick();
    void dbgdrJustificatifClick();

protected:
    void FormCreate();
    void FormShow() override;

private:
    void buildCorrectedPage();
    void buildCorrectionPage();
    bool checksPass();
    std::optional<purchasing::ConfirmedPrices> confirmPrices(const purchasing::PriceCheck& check);

    WorkingState& state_;
    TdmMain& dm_;
    CorrectionOpening opening_;
    bool view_ = false;
    db::Transaction reads_;
    std::unique_ptr<purchasing::EntryEditors> editors_;
    std::optional<purchasing::Movement> corrected_;
    std::optional<stock::ArticleFacts> openingArticle_;
    qint64 savedId_ = 0;
};

} // namespace stock
