#pragma once
#include <vector>

#include "editions/sheets/SheetViewer.h"

class QComboBox;
class QGroupBox;

namespace stock
{

// "Fiche Article": the cards of all articles (by label or by code) or of one article
// (RxDBCmbCodeArt and RxDBCmbLibelleArt kept on the same article), new or re-edited. A start
// before the activity's last purge is refused (ART_012), an end after the working date too
// (ART_013). A confirmed new card marks the movements it printed (MVT_EDFART).
class TfmVoirFicheArticle : public SheetViewer
{
public:
    TfmVoirFicheArticle(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QGroupBox* grpArticle;
    QComboBox* RxDBCmbCodeArt;
    QComboBox* RxDBCmbLibelleArt;

private:
    void FormCreate();
    void lstListeeditionsClick();
    void RxDBCmbCodeArtChange();
    void RxDBCmbLibelleArtChange();
    void affichagedate() override;
    bool checkRequest() override;
    void runEdition(report::Device device) override;
    QString confirmCaption() const override;
    QString confirmQuestion() const override;
    void writeMarks(db::Save& save) override;
    void FormClose() override;
    // The article chosen (its ART_ID), for one card.
    int articleId() const;

    QDate purge_;
    std::vector<qint64> printed_;
};

} // namespace stock
