#pragma once
#include <QString>

#include "platform/core/Failure.h"

namespace rights
{

// A failure whose message is a message code of the ERREUR table (or empty): whoever catches
// it shows the text of that code (LibelleErreur), which only the profiles database holds.
class ECompErreur : public core::Failure
{
public:
    explicit ECompErreur(const QString& code = {})
        : core::Failure(code)
        , code_(code)
    {
    }
    QString code() const { return code_; }

private:
    QString code_;
};

} // namespace rights
