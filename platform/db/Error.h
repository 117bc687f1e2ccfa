#pragma once
#include <QString>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace db
{

// The one error of the data layer: Firebird's error code (the ISC status code of the
// first error), its SQL code and its text.
class Error : public std::runtime_error
{
public:
    Error(long gdsCode, int sqlCode, const QString& text);
    // Every ISC code of a status vector, the first one leading, and the operating system's
    // error number the engine reported with them (0 when none).
    Error(std::vector<long> codes, int sqlCode, const QString& text, int osError = 0);

    long gdsCode() const { return gdsCode_; }
    int sqlCode() const { return sqlCode_; }
    QString text() const { return text_; }
    int osError() const { return osError_; }

    // Another transaction holds the row (conflict, deadlock or lock timeout).
    bool isLockConflict() const;
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;
    // A character that WIN1252 cannot hold.
    bool isTransliteration() const;
    // Such a character, when the layer found it (0 otherwise), and the parameter holding it.
    char32_t character() const { return character_; }
    QString parameter() const { return parameter_; }
    void setCharacter(char32_t character, const QString& parameter);
    // The database cannot be reached, is missing or the login is refused, or the connection
    // was lost while working.
    bool isConnection() const;
    // The connection went while working (the server stopped, the network failed, the
    // attachment was shut down).
    bool isConnectionLost() const;
    // The database itself is shut down (by its administrator's tools, or by a restore that
    // stopped before its end): it accepts no attachment until it is brought back online.
    bool isShutDown() const;
    bool isLoginRefused() const;
    // A row is held by a transaction that a process left prepared and never ended ("in
    // limbo"): the limbo recovery of Limbo.h ends it.
    bool isRecordInLimbo() const;
    // Why the database could not be opened, in French for the user: the file missing, not a
    // database, access refused, the server unreachable, the password refused, the database
    // shut down, the connection lost. Empty when the error is none of these.
    QString connectionReason() const;

    // Codes of our own, for failures detected in this layer.
    enum LayerCode : long {
        NotConnected = 1,
        NotActive = 2,
        UnknownField = 3,
        UnknownParameter = 4,
        NoCurrentRow = 5,
        BadValue = 6,
        ModifiedElsewhere = 7, // a modify or delete changed no row: someone else changed it
        Script = 8,
        NoStatement = 9,
        NotStorable = 10, // a text parameter holds a lone UTF-16 surrogate
    };

private:
    long gdsCode_;
    int sqlCode_;
    QString text_;
    std::vector<long> codes_;
    char32_t character_ = 0;
    QString parameter_;
    int osError_ = 0;
    bool hasCode(long code) const;
    bool hasAnyOf(std::initializer_list<long> codes) const;
};

// Throws db::Error for an error of the layer itself.
[[noreturn]] void fail(Error::LayerCode code, const QString& text);

} // namespace db
