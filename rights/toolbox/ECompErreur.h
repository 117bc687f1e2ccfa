#pragma once
#include <QString>

#include <stdexcept>

namespace rights
{

// An exception whose message is a message code of the ERREUR table (or empty): whoever
// catches it shows the text of that code (LibelleErreur).
class ECompErreur : public std::runtime_error
{
public:
    explicit ECompErreur(const QString& code = {})
        : std::runtime_error(code.toStdString())
        , code_(code)
    {
    }
    QString code() const { return code_; }

private:
    QString code_;
};

} // namespace rights
