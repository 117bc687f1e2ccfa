#pragma once
#include <vector>

#include "editions/closing/HistoryWrites.h"
#include "platform/forms/Form.h"

class QPushButton;
class QTableWidget;

namespace stock
{

class TdmMain;
struct WorkingState;

// The archived movements a selection names, in a read-only grid sorted by the column whose
// heading is clicked; the purge deletes exactly those rows.
class TfmVoirHistorique : public forms::Form
{
public:
    TfmVoirHistorique(
        WorkingState& state, TdmMain& dm, HistorySelection selection, QWidget* parent = nullptr);

    QTableWidget* tsDBgrdListeMouvements;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnPurge;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    void FormCreate();
    void tsDBgrdListeMouvementsHeadingClick(int column);
    void btnApercuClick();
    void btnImprimerClick();
    void btnPurgeClick();
    void btnFermerClick();

    // The rows shown, in the grid's order (the values of historyColumns()).
    const std::vector<std::vector<db::Value>>& rows() const { return rows_; }

private:
    bool load(const QString& orderField);
    void fill();
    void print(bool preview);

    WorkingState& state_;
    TdmMain& dm_;
    HistorySelection selection_;
    std::vector<std::vector<db::Value>> rows_;
};

} // namespace stock
