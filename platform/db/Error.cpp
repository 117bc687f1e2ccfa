#include "platform/db/Error.h"

#include <ibase.h>

namespace db
{

Error::Error(long gdsCode, int sqlCode, const QString& text)
    : std::runtime_error(text.toStdString())
    , gdsCode_(gdsCode)
    , sqlCode_(sqlCode)
    , text_(text)
{
    codes_.push_back(gdsCode);
}

Error::Error(std::vector<long> codes, int sqlCode, const QString& text)
    : std::runtime_error(text.toStdString())
    , gdsCode_(codes.empty() ? 0 : codes.front())
    , sqlCode_(sqlCode)
    , text_(text)
    , codes_(std::move(codes))
{
}

bool Error::hasCode(long code) const
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool Error::isLockConflict() const
{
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

bool Error::isConnection() const
{
    return hasCode(isc_network_error) || hasCode(isc_io_error) || hasCode(isc_bad_db_format)
        || hasCode(isc_unavailable) || hasCode(isc_conn_lost) || isLoginRefused();
}

bool Error::isLoginRefused() const
{
    return hasCode(isc_login);
}

void fail(Error::LayerCode code, const QString& text)
{
    throw Error(code, 0, text);
}

} // namespace db
