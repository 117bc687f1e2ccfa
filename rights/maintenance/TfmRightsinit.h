#pragma once
#include <QStringList>
#include <QWidget>

namespace db
{
class Transaction;
}

namespace rights
{

// Registers an establishment in the profiles database: the establishment itself, the
// installation of one application and of the profiles administration ("PRO"), the
// administrator login TORVEL attached to it with the profile "ADMINISTRATEUR". Each row
// is inserted only when missing, so a second run with the same arguments changes nothing.
//
// Ten arguments: establishment code, domain code, program file, database, help file and
// version of the application, then the same four of the profiles administration (its
// database is the profiles database). The whole run happens while the form is created, in
// one save: a run that stops leaves nothing behind. It talks only through message boxes.
class TfmRightsinit : public QWidget
{
public:
    explicit TfmRightsinit(const QStringList& arguments, QWidget* parent = nullptr);
    ~TfmRightsinit() override;

    // Whether the run went to its end.
    bool succeeded() const { return succeeded_; }

private:
    void FormCreate();

    QStringList arguments_;
    bool succeeded_ = false;
};

} // namespace rights
