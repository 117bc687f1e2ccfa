#pragma once
#include <QDate>

#include <vector>

#include "platform/forms/Form.h"
#include "purchasing/orders/OrderWrites.h"
#include "stockcore/base/ArticleRecord.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

enum class OrderMode { Creation, Modification, View };

// The dialog of one line of an order held by the order dialog: the article (by code or by
// label), its stock and rates, the supplier's code for it, the quantity, the unit price, the
// delivery date, an observation and the line's amounts. OK writes the line it was given (in
// creation and modification) after its checks; the order dialog saves the order and its lines
// together.
class TfmModifierLigneCde : public forms::Form
{
public:
    // `others`: the order's other lines (one line per article and delivery date); `offered`:
    // the delivery date proposed to a new line; `fouId`: the order's supplier.
    TfmModifierLigneCde(WorkingState& state, TdmMain& dm, OrderMode mode, OrderLine& line,
        qint64 fouId, const std::vector<OrderLine>& others, const QDate& offered,
        QWidget* parent = nullptr);
    ~TfmModifierLigneCde() override;

    QGroupBox* grpArticle;
    QComboBox* rxdblkcmbCodeArt;
    QComboBox* rxdblkcmbLibelleArt;
    QPushButton* btnAjoutarticle;
    QLineEdit* dbedtPU;
    QLabel* dbtextEnStock;
    QLabel* lblTVA2;
    QLabel* lblTaxe2;
    QLabel* lblTaxeM2;
    QLineEdit* dbedtCodeartfou;
    QGroupBox* grpLigneCde;
    QLineEdit* dbedtQuantite;
    QLabel* dbtextUniteMesure;
    forms::DateEdit* mskDate;
    QPushButton* spdDate;
    QLineEdit* dbedtObservation;
    QLabel* lblTVA4;
    QLabel* lblTaxe4;
    QLabel* lblTaxeM4;
    QLabel* lblTotHT2;
    QLabel* lblTotTTC2;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void btnAjoutarticleClick();
    void rxdblkcmbCodeArtChange(int index);
    void rxdblkcmbLibelleArtChange(int index);
    void dbedtPUExit();
    void mskDateExit();
    void spdDateClick();
    void Calcul();

protected:
    void FormCreate();
    void FormShow() override;

private:
    void readArticles();
    const ArticleFacts* article() const;
    void selectArticle(qint64 artId);
    // The rates, stock and unit of the article chosen; by the user, also its last price and
    // the supplier's code.
    void ChangementArticle(bool byUser);
    void AffReffou();

    WorkingState& state_;
    TdmMain& dm_;
    OrderMode mode_;
    OrderLine& line_;
    qint64 fouId_;
    const std::vector<OrderLine>& others_;
    std::vector<ArticleFacts> articles_; // by label
};

} // namespace stock
