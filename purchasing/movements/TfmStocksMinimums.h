#pragma once
#include <map>

#include "platform/forms/Form.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

namespace stock
{

class TdmMain;
struct WorkingState;

// The minimum stocks of the articles ("Saisie des stocks minimums des articles"), typed in
// the grid for all articles or for those of one location, in code or label order. The values
// typed are kept across the changes of view and saved together by OK, in one save; Annuler
// drops them all.
class TfmStocksMinimums : public forms::Form
{
public:
    TfmStocksMinimums(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmStocksMinimums() override;

    QRadioButton* rdbGlobale;
    QRadioButton* rdbLocalisation;
    QListWidget* dbgrdLocalisation;
    QTableWidget* tsDBgrdInventaire;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    // 1 by code, 2 by label.
    int FTri = 1;

    void rdbGlobaleClick();
    void rdbLocalisationClick();
    void dbgrdLocalisationClick();
    void tsDBgrdInventaireHeadingClick(int column);
    void tsDBgrdInventaireEndCellEdit(QTableWidgetItem* item);
    void btnOKClick();
    void btnAnnulerClick();

protected:
    void FormCreate();
    bool closeQuestionNeeded() const override;

private:
    void reload();

    WorkingState& state_;
    TdmMain& dm_;
    std::map<qint64, double> edits_;
    qint64 location_ = 0; // 0: every article
    bool filling_ = false;
};

} // namespace stock
