#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include "stockcore/ui/EditionViewer.h"
#include "stockcore/ui/ReportItem.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace db
{
class DataSet;
class Save;
} // namespace db

namespace forms
{
class DateEdit;
}

namespace stock
{

// What a dated edition family is: its dialog, its editions, the activity whose row it loads,
// the movements whose latest date bounds its period, the date of its last confirmed edition
// and the texts of its confirmation.
struct DatedFamily {
    QString objectName;
    QString caption;
    int helpContext = 0;
    QStringList editions;
    // The establishment's current activity (ETABLISSEMENT.ACT_ID), else activity 1.
    bool currentActivity = false;
    // The condition ("where ...") on MOUVEMENT of the movements whose latest date bounds the
    // period; it may name the activity as :act.
    QString latestCondition;
    // The ACTIVITE column of the last confirmed edition's end date.
    QString lastEditionColumn;
    QString confirmCaption;
    QString confirmQuestion;
    // Ticking the location box chooses the first location (none when there is none, the
    // list then staying hidden), and the edition is restricted only while one is chosen.
    bool locationPreselected = false;
};

// The choices of a dated dialog that its report holder reads.
struct DatedChoice {
    int edition = 0;
    QDate start;
    QDate end;
    int activityId = 1;
    // The location filter: shown while its box is ticked; id -1 when no location is chosen.
    bool locationShown = false;
    int locationId = -1;
    QString locationLabel;
    // Sort by article code (the family's first sort button), else by label.
    bool sortByCode = true;
    // The exit nature chosen, where the family has one.
    QString nature;
};

// The condition of the location filter on the articles `a`: none while the box is not
// ticked, "and a.loc_id is NULL" with no location chosen, else "and a.loc_id=:loc".
QString locationCondition(const DatedChoice& choice);
// Gives :loc when the condition names it.
void bindLocation(db::DataSet& dataSet, const DatedChoice& choice);

// The dialog of a dated edition family: the viewer with the period ("Période du " mskDateDebut
// "au" mskDateFin, each with its calendar button), the location filter (chkloc "pour 1
// localisation" and cmbLocalisation) and the activity row. Its creation proposes the period:
// the end at the latest movement of the family (else the working date), the start the day
// after the last confirmed edition (defaultStartDate). A period outside the latest date or
// the working date is refused with G_005. A confirmed edition stores its end date as the
// last edition's date of the activity (writeMarks).
class DatedViewer : public EditionViewer
{
public:
    QGroupBox* grpPeriode;
    forms::DateEdit* mskDateDebut;
    forms::DateEdit* mskDateFin;
    QPushButton* spdDateDebut;
    QPushButton* spdDateFin;
    QCheckBox* chkloc;
    QComboBox* cmbLocalisation;

    // The choices as the holder reads them.
    DatedChoice choice() const;

    QDate FDateMaxi;
    QString FDateFinDefaut;
    int FLocalisationId = -1;
    QString FLocalisationLibelle;
    int FActiviteId = 1;

protected:
    DatedViewer(WorkingState& state, TdmMain& dm, DatedFamily family, QWidget* parent);

    // Creation (derived constructors call it last): the establishment, the parameters and
    // the activity row, the latest date, the proposed period.
    void FormCreate();
    // The family's own checks, then the period's.
    bool checkRequest() override;
    virtual bool checkOwnFilters() { return true; }
    void MAJDATE() override;
    // The marks of a confirmed edition, written in the confirmation's save: by default the
    // end date into the last edition's column of the activity.
    virtual void writeMarks(db::Save& save);
    void fermetrans() override;
    void FormClose() override;
    // The sort group hides the sort order where the family says so.
    virtual bool sortByCode() const { return true; }
    virtual QString nature() const { return {}; }
    // One request through a new holder made from the choices: its report printed to
    // `device` when it is ready, then its reading ended.
    template <typename Holder> void printWith(report::Device device)
    {
        Holder holder(state_, dm_, choice());
        if (holder.modalResult() == forms::mrOk)
            printEdition(holder.report(), device, state_, this);
        holder.annule();
    }

    const DatedFamily family_;

private:
    bool loadActivity();
    QDate proposedStart() const;
    void mskDateDebutExit();
    void mskDateFinExit();
    void spdDateDebutClick();
    void spdDateFinClick();
    void chklocClick();
    void cmbLocalisationChange();
    // The activity's date of the last confirmed edition and of its last purge.
    QDate lastEdition_;
    QDate purge_;
    QHash<QString, int> locations_;
};

} // namespace stock
