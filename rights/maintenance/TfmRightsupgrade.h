#pragma once
#include <QStringList>
#include <QWidget>

namespace rights
{

class TdmMain;

// First adds to the profiles database what a database delivered earlier lacks
// (ProfilesStructure.h). Then stamps a new version on every installation of the profiles database
// (but the profiles database's own), once every installation of the other domains has reached the
// old version, then removes the installations still at "V0.0".
//
// Four arguments: domain code, new version, old version, profiles database path. The
// whole run happens while the form is created; it talks only through message boxes.
class TfmRightsupgrade : public QWidget
{
public:
    explicit TfmRightsupgrade(const QStringList& arguments, QWidget* parent = nullptr);
    ~TfmRightsupgrade() override;

    bool succeeded() const { return succeeded_; }

private:
    void FormCreate();
    bool checks(TdmMain& dm);
    bool MajBase(TdmMain& dm);

    QStringList arguments_;
    bool succeeded_ = false;
};

} // namespace rights
