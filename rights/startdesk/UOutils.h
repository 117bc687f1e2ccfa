#pragma once
#include <QString>

namespace startdesk
{

class TDm_Chargement;

// Whether `password` is the password of `login`, compared without regard to case; the login
// is found whatever the case it is stored in. On success sets gMotPasseCode (the stored
// value), gUtilisateurId and gLogin (the login as stored). A stored value of the
// old scrambler that matches is replaced at once by a hash, which gMotPasseCode then
// holds. A failure to read says so in an error box and gives false.
bool VerifieMotPasse(TDm_Chargement& dm, const QString& login, const QString& password);

} // namespace startdesk
