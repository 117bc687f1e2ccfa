#pragma once
#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace db
{

class Database;

// A save over several databases commits them one after the other in the order the
// transaction lists them, after a prepare that records the participants in each
// database. A crash can leave some of them prepared ("in limbo"); the first attach
// afterwards resolves them with this rule:
//  - the first participant still in limbo: nothing was committed yet, so the whole
//    save is rolled back, last participant first and the first participant last;
//  - the first participant no longer in limbo: it was committed (a rollback always
//    ends with it), so every other participant is committed too.
// A participant whose database cannot be reached leaves the decision for a later attach.
struct TwoPhaseParticipant {
    QString database; // the name it was attached with
    qint64 transactionId = 0;
};

QByteArray describeTwoPhase(const std::vector<TwoPhaseParticipant>& participants);
std::optional<std::vector<TwoPhaseParticipant>> parseTwoPhase(const QByteArray& description);

// What the user reads of a row held in limbo that the recovery could not free yet (the other
// database of the save out of reach): the text() of such a db::Error. The engine's own text,
// which names the transaction, stays in its what() for the log.
extern const QString kRecordInLimboText;

// Resolves the limbo transactions of an attached database; returns how many it resolved.
int resolveLimbo(Database& db);

// A save that failed on a row held in limbo (a process died between the prepare and the
// commit of a two-phase save): resolves the limbo of the save's databases as an attach
// would. True when it resolved any, so that the save, rolled back, may be run again.
bool recoverLimbo(const std::exception& failure, const std::vector<Database*>& databases);

} // namespace db
