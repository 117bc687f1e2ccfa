/*
 * Turns a module's arguments and its environment token into a LaunchLine, and gives one back only
 * once the profiles database has confirmed it. checkLaunchLine is checkLaunchLineWhile with
 * nothing to run meanwhile; that function chains the token, the parsing, the connection and the
 * identity query, and stops at the first step that fails. Parsing needs no database, so a
 * malformed line never causes a connection to be asked for.
 */
#include "rights/toolbox/LaunchLine.h"

#include <QRegularExpression>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Messages.h"
#include "platform/system/SideThread.h"
#include "rights/toolbox/LaunchToken.h"

namespace rights
{
namespace
{

// Shows the conversion error itself, so a caller that gets nothing returns without a second box.
std::optional<int> entier(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        forms::error(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(text));
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<LaunchLine> readLaunchLine(
    const QStringList& arguments, const LaunchMessages& messages)
{
    // The at() calls below rely on this count.
    if (arguments.size() != 6) {
        forms::error(messages.wrongCount);
        return std::nullopt;
    }
    LaunchLine line;
    line.login = arguments.at(0);
    // Argument 2 only keeps its place: the token comes through the environment.
    const auto etab = entier(arguments.at(2));
    if (!etab)
        return std::nullopt;
    line.etabId = *etab;
    line.codeDomaine = arguments.at(3);
    line.uaj = arguments.at(4);
    const auto utilisateur = entier(arguments.at(5));
    if (!utilisateur)
        return std::nullopt;
    line.utilisateurId = *utilisateur;

    // The domain code also names the domain's picture file: letters and digits only.
    static const QRegularExpression codeDomaine(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    // A domain code such as "AB1" passes; an empty one, "AB12" or "A/1" is refused. A user id of 0
    // is not refused here: the identity query decides on it.
    if (line.etabId == 0 || !codeDomaine.match(line.codeDomaine).hasMatch()) {
        forms::error(messages.wrongParameters);
        return std::nullopt;
    }
    return line;
}

bool launchIdentityRecognised(db::Database& profiles, const LaunchLine& line)
{
    if (line.login.isEmpty() || line.token.isEmpty() || line.uaj.isEmpty())
        return false;
    try {
        // Both results are assigned inside the save, not accumulated, so if the save runs again
        // its last run decides.
        bool jetonValide = false;
        qint64 count = 0;
        // One save: the token is consumed whatever the answer.
        db::runRecovering(
            { &profiles },
            [&](db::Save& save) {
                db::Transaction& t = save.transaction();
                // A refused token is remembered rather than thrown: the lambda ends normally and
                // the deletion of the row is committed with the save.
                jetonValide = consumeLaunchToken(t, line.token, line.utilisateurId, line.etabId);
                // The rights are tested with EXISTS rather than joined to the user, so the count
                // stays that of UTILISATEUR rows. A user with two profiles covering the domain
                // gives 1, where a join would give 2 and fail the test below.
                const db::Value found = db::firstValue(t,
                    QStringLiteral("select count(*) from utilisateur u "
                                   "where u.utilisateur_id = :UTILISATEUR_ID and u.login = :LOGIN "
                                   "and exists (select 1 from profil_uti pu "
                                   "join profil_domaine pd on pd.profil_id = pu.profil_id "
                                   "join domaine d on d.domaine_id = pd.domaine_id "
                                   "where pu.utilisateur_id = u.utilisateur_id "
                                   "and pu.etab_id = :ETAB_ID and d.cod_domaine = :COD_DOMAINE) "
                                   "and exists (select 1 from etab e where e.etab_id = :ETAB_ID "
                                   "and e.uaj = :UAJ)"),
                    { { QStringLiteral("UTILISATEUR_ID"), line.utilisateurId },
                        { QStringLiteral("LOGIN"), line.login },
                        { QStringLiteral("ETAB_ID"), line.etabId },
                        { QStringLiteral("COD_DOMAINE"), line.codeDomaine },
                        { QStringLiteral("UAJ"), line.uaj } });
                count = found.isNull() ? 0 : found.toInt64();
            },
            QStringLiteral("IBTrnLancement"));
        return jetonValide && count == 1;
    } catch (const std::exception&) {
        // Besides refusing the launch, this keeps a database exception from leaving the function
        // that checkLaunchLineWhile runs on its worker thread.
        return false;
    }
}

std::optional<LaunchLine> checkLaunchLine(const QStringList& arguments,
    const LaunchMessages& messages, const std::function<db::Database*()>& profiles)
{
    return checkLaunchLineWhile(arguments, messages, profiles, {});
}

std::optional<LaunchLine> checkLaunchLineWhile(const QStringList& arguments,
    const LaunchMessages& messages, const std::function<db::Database*()>& profiles,
    const std::function<void()>& meanwhile)
{
    // Read before the early returns below, so a line that is refused leaves no token in the
    // environment either.
    const QString token = takeLaunchToken();
    auto line = readLaunchLine(arguments, messages);
    if (!line)
        return std::nullopt;
    line->token = token;
    db::Database* database = profiles();
    if (!database)
        return std::nullopt;
    bool recognised = false;
    if (meanwhile) {
        // The worker uses this frame's variables by reference. It is joined at the end of this
        // block, so `recognised` is read below only after its last write and needs no lock.
        sys::SideThread worker([&] { recognised = launchIdentityRecognised(*database, *line); });
        meanwhile(); // the worker is joined on the way out, even when this throws
    } else {
        recognised = launchIdentityRecognised(*database, *line);
    }
    if (!recognised) {
        // The same message whether the token, the login, the rights or the query failed: the box
        // does not tell which.
        forms::error(messages.wrongParameters);
        return std::nullopt;
    }
    return line;
}

} // namespace rights
