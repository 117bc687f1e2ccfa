/*
 * Ends the transactions that an interrupted two-phase save left prepared. The save's participants
 * travel as text in each transaction's description: describeTwoPhase writes it, and resolveLimbo
 * reads it back through parseTwoPhase to learn which database to question. The state of the first
 * participant decides between commit and rollback, so the order of the list must survive the round
 * trip. recoverLimbo runs the same resolution over the connected databases of a save that failed.
 */
#include "platform/db/Limbo.h"

#include <QDebug>

#include "platform/db/Database.h"
#include "platform/db/Fb.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"

namespace db
{
namespace
{

const QByteArray Tag = QByteArrayLiteral("TORVEL-2PC");

// Limbo transactions of a database with their descriptions.
std::vector<std::pair<qint64, QByteArray>> described(Database& db)
{
    // The rows are gathered before any transaction is settled, so the caller does not change the
    // limbo list while it is being read.
    std::vector<std::pair<qint64, QByteArray>> out;
    readEachRow(
        db,
        QStringLiteral(
            "SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM RDB$TRANSACTIONS "
            "WHERE RDB$TRANSACTION_STATE = 1"),
        {}, [&](const Query& q) { out.emplace_back(q.field(0).toInt64(), q.field(1).toBytes()); },
        TransactionOptions::freshReadNoWait());
    return out;
}

void settle(Database& db, qint64 id, bool commit)
{
    // The engine takes the id as little-endian bytes: 300 (0x12C) becomes 2C 01 00 00. Ids that do
    // not fit in 32 bits are sent as eight bytes instead of four.
    unsigned char raw[8];
    for (int i = 0; i < 8; ++i)
        raw[i] = static_cast<unsigned char>((quint64(id) >> (8 * i)) & 0xFF);
    const unsigned length = id > 0xFFFFFFFFLL ? 8 : 4;
    Firebird::ITransaction* t
        = fb::call([&](auto* s) { return db.handle()->reconnectTransaction(s, length, raw); });
    fb::Status st;
    if (commit)
        t->commit(&st);
    else
        t->rollback(&st);
    // A commit or rollback that succeeds also releases the interface; after a failure it is still
    // held here and must be released before throwing.
    if (st.failed()) {
        t->release();
        throw st.error();
    }
}

bool inLimbo(Database& db, qint64 id)
{
    // Asked afresh each time, since an earlier step may have ended the transaction.
    const std::vector<qint64> ids = db.limboTransactions();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

const QString kRecordInLimboText = QStringLiteral(
    "Des données sont encore retenues par l'enregistrement d'un poste qui s'est arrêté avant de "
    "le terminer.\r\nRien n'a été enregistré : le prochain enregistrement les libérera, "
    "veuillez recommencer.");

QByteArray describeTwoPhase(const std::vector<TwoPhaseParticipant>& participants)
{
    // Participants 12 in a.fdb and 15 in b.fdb give three lines: the tag, "12 a.fdb" and "15
    // b.fdb".
    QByteArray out = Tag;
    for (const TwoPhaseParticipant& p : participants)
        out += '\n' + QByteArray::number(p.transactionId) + ' ' + p.database.toUtf8();
    return out;
}

std::optional<std::vector<TwoPhaseParticipant>> parseTwoPhase(const QByteArray& description)
{
    const QList<QByteArray> lines = description.split('\n');
    // Three lines are the least a real save writes: the tag and two participants.
    if (lines.size() < 3 || lines.front() != Tag)
        return std::nullopt;
    std::vector<TwoPhaseParticipant> out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype space = lines[i].indexOf(' ');
        bool ok = false;
        const qint64 id = lines[i].left(space).toLongLong(&ok);
        // One unreadable line rejects the whole description, as a partial list could lead to the
        // wrong decision. Only the first space separates, so a database name may contain spaces.
        if (space <= 0 || !ok)
            return std::nullopt;
        out.push_back({ QString::fromUtf8(lines[i].mid(space + 1)), id });
    }
    return out;
}

int resolveLimbo(Database& db)
{
    int resolved = 0;
    for (const auto& [id, description] : described(db)) {
        const auto participants = parseTwoPhase(description);
        // Without its participants nothing tells whether to commit or roll back, so the
        // transaction is left as it is.
        if (!participants) {
            qWarning() << "Transaction en suspens" << id << "d'origine inconnue dans" << db.name()
                       << ": laissée";
            continue;
        }
        const auto self = std::find_if(participants->begin(), participants->end(),
            [&](const TwoPhaseParticipant& p) { return p.transactionId == id; });
        if (self == participants->end())
            continue;
        // The try covers one transaction: a database that cannot be attached leaves this one in
        // limbo, and the loop goes on with the next.
        try {
            // The other participants, attached with the same login.
            std::vector<std::unique_ptr<Database>> others(participants->size());
            auto participantDb = [&](size_t i) -> Database& {
                if ((*participants)[i].transactionId == id)
                    return db;
                // Attached on first use and kept until this transaction is dealt with, so the
                // commit path opens no more than the first participant's database.
                if (!others[i]) {
                    others[i] = std::make_unique<Database>();
                    others[i]->setName((*participants)[i].database);
                    others[i]->attach((*participants)[i].database, db.login());
                }
                return *others[i];
            };
            const TwoPhaseParticipant& first = participants->front();
            const bool firstPending
                = first.transactionId == id ? true : inLimbo(participantDb(0), first.transactionId);
            if (firstPending) {
                // Nothing was committed: roll back, the first participant last.
                for (size_t i = participants->size(); i-- > 0;) {
                    // Should this loop stop halfway, the first participant is still in limbo and
                    // the next pass chooses rollback again. Ended any earlier, its absence would
                    // be read as a commit.
                    Database& pdb = participantDb(i);
                    // Participants that are no longer in limbo are skipped, which lets an
                    // interrupted rollback be resumed.
                    if (inLimbo(pdb, (*participants)[i].transactionId))
                        settle(pdb, (*participants)[i].transactionId, false);
                }
            } else {
                // With 12 first and 15 being resolved, 12 gone from limbo means 15 is committed.
                // Other participants still in limbo wait for a pass over their own database.
                settle(db, id, true);
            }
            // Counts one per transaction listed in this database, however many participants were
            // rolled back with it.
            ++resolved;
        } catch (const Error& e) {
            qWarning() << "Transaction en suspens" << id << "dans" << db.name()
                       << "non résolue :" << e.text();
        }
    }
    return resolved;
}

bool recoverLimbo(const std::exception& failure, const std::vector<Database*>& databases)
{
    const auto* e = dynamic_cast<const Error*>(&failure);
    if (!e || !e->isRecordInLimbo())
        return false;
    int resolved = 0;
    for (Database* d : databases) {
        try {
            // A closed database is skipped, since reading its limbo needs an attachment.
            if (d->connected())
                resolved += resolveLimbo(*d);
        } catch (const Error& again) {
            qWarning() << "Transactions en suspens de" << d->name()
                       << "non résolues :" << again.text();
        }
    }
    return resolved > 0;
}

} // namespace db
