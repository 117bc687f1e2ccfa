#pragma once
#include <QString>

// The state of one run of milkswitch, read from the launch line and the installation row.
namespace milkswitch::globale
{

inline QString gLogin;
inline int gEtabId = 0;
inline QString gCodeDomaine;
inline QString gUAJ;
inline int gUtilisateurId = 0;
inline QString gCheminProfils;
inline QString gCheminBase;

} // namespace milkswitch::globale
