#pragma once
// The main data module of rightsdesk: the connection to the profiles database, its
// reading transaction, the message catalogue, and the saves of every window.
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "rights/toolbox/ProfilesLocks.h"

namespace db
{
class Save;
} // namespace db

namespace rightsdesk
{

using Params = std::vector<std::pair<QString, db::Value>>;

// A column read as trimmed text, as a whole number.
inline QString texteDe(const db::Value& v)
{
    return v.toString().trimmed();
}
inline int entierDe(const db::Value& v)
{
    return int(v.toInt64());
}

// The kinds of a failed save (see codeAnnulation).
inline const QChar kInsertion = QLatin1Char('I');
inline const QChar kMiseAJour = QLatin1Char('U');
inline const QChar kSuppression = QLatin1Char('D');
inline const QChar kAutre = QLatin1Char('G');
inline const QChar kSansMessage = QLatin1Char('B');

class TDm_Main
{
public:
    TDm_Main();
    TDm_Main(const TDm_Main&) = delete;
    TDm_Main& operator=(const TDm_Main&) = delete;

    // The text of a message code of ERREUR (LibelleErreur).
    QString texte(const QString& code);

    // The rows of a select in the reading transaction (its earlier reads ended first, so
    // that each read sees the latest saves). Throws db::Error.
    std::vector<std::vector<db::Value>> rows(const QString& sql, const Params& params = {});

    // A select through OuvreRequeteMsg: its rows, or nothing after the code's text was shown
    // (`emptyCode` for no row, unless empty; `failureCode` for a failure).
    std::optional<std::vector<std::vector<db::Value>>> lit(const QString& sql, const Params& params,
        const QString& emptyCode, const QString& failureCode);

    db::Database IBDtbTorvel { QStringLiteral("IBDtbTorvel") };
    db::Transaction IBTrnProfils;

private:
    std::optional<db::Query> rechErr_;
};

// The kinds of a failed save and the text shown after its rollback: "I" insert, "U" update,
// "D" delete, "G" other; "B" shows nothing (the reason was said before).
QString codeAnnulation(QChar kind);

// One save of a user action (forms::runSave): every statement in one transaction, committed
// at the end or not at all. A failed statement rolls the save back, then its code's text is
// shown and the text of the save's kind. Nothing is shown while the save is open: its locks
// would keep every other workstation waiting for the user. A step that refuses the save
// throws forms::SaveRefused (its text alone is shown); a row another workstation holds or
// changed meanwhile is a conflict (db::Error::isLockConflict(): forms::kSaveConflictText
// alone).
class Ecriture
{
public:
    // Thrown by a step that failed: the save rolls back with `kind`, then its text (when not
    // empty) is shown before the kind's text.
    class Echec : public core::Failure
    {
    public:
        explicit Echec(QChar kind, const QString& texte = {})
            : core::Failure(texte)
            , kind_(kind)
        {
        }
        QChar kind() const { return kind_; }

    private:
        QChar kind_;
    };

    Ecriture(TDm_Main& dm, QChar kind);
    // The steps of a save the caller runs and commits itself (a step's failure is thrown
    // to it as it stands).
    Ecriture(TDm_Main& dm, QChar kind, db::Save& save);

    // The save and its transaction, while run() runs its body.
    db::Save& save() { return *save_; }
    db::Transaction& transaction() { return *transaction_; }
    TDm_Main& dm() { return dm_; }
    // The rows of the profiles database locked in the save, through its lock order.
    rights::ProfilesLocks verrous();

    // Runs a statement; on failure throws Echec with the text of `code` and `kind` (the
    // save's own kind when null), the reason logged; a conflict or a character the database
    // cannot hold is thrown as it stands. Returns the rows changed.
    qint64 exec(
        const QString& code, const QString& sql, const Params& params = {}, QChar kind = QChar());
    // A select inside the save: its rows; failure as exec.
    std::vector<std::vector<db::Value>> select(
        const QString& code, const QString& sql, const Params& params = {}, QChar kind = QChar());
    // The next key of a table (GETIDENT on "GEN_" + key column); failure: Echec "G".
    qint64 ident(const QString& keyColumn);

    // Runs `body` in a new save and commits; an Echec or any failure rolls back, then shows
    // what failed and the text of the kind (none for "B"). True when committed.
    bool run(const std::function<void(Ecriture&)>& body);

private:
    Echec echec(const QString& code, QChar kind, const std::exception& e);

    TDm_Main& dm_;
    QChar kind_;
    db::Save* save_ = nullptr;
    db::Transaction* transaction_ = nullptr;
};

} // namespace rightsdesk
