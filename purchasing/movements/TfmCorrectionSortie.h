#pragma once
#include <QString>

#include <memory>
#include <optional>

#include "platform/forms/Form.h"
#include "purchasing/engine/Movement.h"
#include "purchasing/movements/MovementFields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The correction of an exit already on a confirmed sheet ("Création d'une nouvelle
// correction de sortie"), or the view of a correction ("Visualisation d'une correction de
// sortie"): the page "A CORRIGER" shows the corrected exit, the page "CORRECTION" takes the
// right article, type, nature, quantity and price, dated and justified below. OK posts the
// reversal and correction rows in one save.
class TfmCorrectionSortie : public forms::Form
{
public:
    // Creation: `movementId` is the exit corrected; view: the correction row.
    TfmCorrectionSortie(
        WorkingState& state, TdmMain& dm, bool view, qint64 movementId, QWidget* parent = nullptr);
    ~TfmCorrectionSortie() override;

    QTabWidget* pcArticle;
    QWidget* tshtACorriger;
    QLabel* dbtextMvtNum;
    QLabel* dbtextDate;
    QLabel* dbtextArticle;
    QLabel* dbtextQuantite;
    QLabel* dbtextPU;
    QRadioButton* rdbSortieAlimentaire;
    QRadioButton* rdbSortieAutre;
    QLabel* dbtextNatureSortie;
    QLabel* dbtextStockIni;
    QLabel* lblNouvStock2;
    QWidget* tshtCorrection;
    QComboBox* rxdblkcmbCodeArt;
    QComboBox* rxdblkcmbLibelleArt;
    QRadioButton* rdbSortieAlimentaireC;
    QRadioButton* rdbSortieAutreC;
    QLabel* lblNatureSortieC;
    QComboBox* rxdblkcmbNatureSortieC;
    QLineEdit* dbedtQuantite;
    QLabel* dbtextUniteC;
    QLineEdit* dbedtPU;
    QLabel* dbtextStockIniC;
    QLabel* lblNouvStock2C;
    QWidget* pnlDate;
    QLineEdit* dbedtJustificatif;
    QPushButton* spdJustificatif;
    QListWidget* dbgdrJustificatif;
    forms::DateEdit* mskDate;
    QPushButton* spdDate;
    QLabel* dbtextMvtNumCor;
    QPushButton* BtnOK;
    QPushButton* BtnAnnuler;
    QPushButton* BtnAide;

    void BtnOKClick();
    void BtnAnnulerClick();
    void BtnAideClick();
    void rxdblkcmbCodeArtChange();
    void rdbSortieAlimentaireCClick();
    void rdbSortieAutreCClick();
    void dbedtQuantiteChange();
    void dbedtQuantiteExit();
    void dbedtPUExit();
    void mskDateExit();
    void spdDateClick();
    void spdJustificatifClick();

protected:
    void FormCreate();
    void FormShow() override;

private:
    void build();
    QWidget* buildCorrected();
    QWidget* buildCorrection();
    // The correction's stock before: the corrected article's stock read at opening plus the
    // corrected quantity, another article's stock.
    double stockBefore() const;

    WorkingState& state_;
    TdmMain& dm_;
    bool view_;
    qint64 movementId_;
    std::unique_ptr<ArticleLists> articles_;
    purchasing::Movement corrected_;
    purchasing::Movement correction_; // the correction row viewed
    std::optional<ArticleFacts> correctedArticle_; // as read at opening
    std::optional<ArticleFacts> article_; // the article chosen
};

} // namespace stock
