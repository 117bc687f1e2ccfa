/*
 * Carries a failure of the engine or of this layer as one exception, which callers sort by asking
 * predicates instead of comparing codes. An engine error keeps the whole list of codes from its
 * status, because the telling one is often not the first, and the predicates search that list. The
 * raw text goes to what(), while text() may hold a friendlier replacement.
 */
#include "platform/db/Error.h"

#include <ibase.h>

#include "platform/db/Limbo.h"

#include <algorithm>
#include <cerrno>

namespace db
{
namespace
{

// What the user reads of an error of the engine. Its "record from transaction … is stuck in
// limbo" names a transaction the user can do nothing with: what() keeps it for the log.
QString shownText(const std::vector<long>& codes, const QString& text)
{
    if (std::find(codes.begin(), codes.end(), isc_rec_in_limbo) != codes.end())
        return kRecordInLimboText;
    return text;
}

} // namespace

Error::Error(long gdsCode, int sqlCode, const QString& text)
    : std::runtime_error(text.toStdString())
    , gdsCode_(gdsCode)
    , sqlCode_(sqlCode)
    , text_(shownText({ gdsCode }, text))
{
    // A single code still goes into the list, so that hasCode() works the same for both
    // constructors.
    codes_.push_back(gdsCode);
}

// Members are initialised in the order the class declares them: codes is moved into codes_ only
// after gdsCode_ and text_ have read it. Declaring codes_ before them would make both read an
// emptied vector. An empty list gives a gdsCode_ of 0.
Error::Error(std::vector<long> codes, int sqlCode, const QString& text, int osError)
    : std::runtime_error(text.toStdString())
    , gdsCode_(codes.empty() ? 0 : codes.front())
    , sqlCode_(sqlCode)
    , text_(shownText(codes, text))
    , codes_(std::move(codes))
    , osError_(osError)
{
}

bool Error::hasCode(long code) const
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool Error::isLockConflict() const
{
    // The layer's own code is compared with gdsCode_, where fail() puts it; the engine's codes may
    // stand anywhere in the list.
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock)
        || hasCode(isc_lock_timeout) || gdsCode_ == ModifiedElsewhere;
}

bool Error::isUniqueViolation() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool Error::isForeignKeyViolation() const
{
    return hasCode(isc_foreign_key);
}

bool Error::isTransliteration() const
{
    return hasCode(isc_transliteration_failed) || hasCode(isc_malformed_string)
        || gdsCode_ == NotStorable;
}

void Error::setCharacter(char32_t character, const QString& parameter)
{
    character_ = character;
    parameter_ = parameter;
}

bool Error::hasAnyOf(std::initializer_list<long> codes) const
{
    return std::any_of(codes.begin(), codes.end(), [this](long c) { return hasCode(c); });
}

bool Error::isConnectionLost() const
{
    return hasAnyOf({ isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
        isc_att_shutdown });
}

bool Error::isShutDown() const
{
    return hasCode(isc_shutdown);
}

bool Error::isConnection() const
{
    return isConnectionLost() || isShutDown()
        || hasAnyOf({ isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
            isc_io_error, isc_bad_db_format, isc_unavailable })
        || isLoginRefused();
}

bool Error::isLoginRefused() const
{
    return hasCode(isc_login);
}

bool Error::isRecordInLimbo() const
{
    return hasCode(isc_rec_in_limbo);
}

QString Error::connectionReason() const
{
    // The order matters because one error can match several tests. A missing file reported as
    // isc_io_error with ENOENT must give "introuvable", so the precise causes come before the
    // general isc_io_error at the end.
    if (isLoginRefused())
        return QStringLiteral("Nom d'utilisateur ou mot de passe refusé.");
    if (hasCode(isc_bad_db_format))
        return QStringLiteral("Le fichier n'est pas une base de données.");
    if (osError_ == ENOENT)
        return QStringLiteral("Le fichier de la base de données est introuvable.");
    // A file the engine can only read is refused as "no permission for read-write access".
    if (osError_ == EACCES || osError_ == EPERM || osError_ == EROFS || hasCode(isc_no_priv))
        return QStringLiteral("Accès refusé au fichier de la base de données.");
    if (isShutDown())
        return QStringLiteral("La base de données est arrêtée : elle n'accepte aucune connexion "
                              "tant qu'elle n'a pas été remise en service.");
    if (isConnectionLost())
        return QStringLiteral("La connexion au serveur de bases de données a été perdue.");
    if (hasAnyOf({ isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
            isc_unavailable }))
        return QStringLiteral("Le serveur de bases de données est injoignable.");
    if (hasCode(isc_io_error))
        return QStringLiteral("Le fichier de la base de données ne peut pas être ouvert.");
    return {};
}

void fail(Error::LayerCode code, const QString& text)
{
    // Layer codes are small (1 to 10) and ISC codes are above 335 million, so both can share
    // gdsCode_ without clashing.
    throw Error(code, 0, text);
}

} // namespace db
