/*
 * Reads and saves profiles, the domains they cover and their menu rights. Reads go through dm.lit
 * and give an empty optional on failure, which callers must keep apart from an empty list. Saves
 * come in pairs: a function that opens an Ecriture, and an "ecrit" function that does the writes
 * inside it and can refuse by throwing. Those writes first lock the profile, then read the current
 * links, so that decisions rest on the state at the time of the save and not on what the window
 * loaded. Creation has no existing profile to lock and is written in one piece.
 */
#include "rights/rightsdesk/ProfileWrites.h"

#include "platform/db/Error.h"
#include "platform/forms/Saves.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"

namespace rightsdesk
{
namespace
{

// Expects the columns in the order code, name, id; both domain queries below select them that way.
std::vector<DomaineLigne> domaines(const std::vector<std::vector<db::Value>>& rows)
{
    std::vector<DomaineLigne> result;
    for (const auto& r : rows)
        result.push_back({ texteDe(r[0]), texteDe(r[1]), entierDe(r[2]) });
    return result;
}

// PROE0027XXXX and PROE0028XXXX are also the codes passed by the count and the delete written out
// below for this table, so a change of code has to be made in both places.
const TableLien kProfilDomaine { QStringLiteral("PROFIL_DOMAINE"),
    QStringLiteral("PROFIL_DOMAINE_ID"), QStringLiteral("PROE0027XXXX"),
    QStringLiteral("PROE0024XXXX"), QStringLiteral("PROE0028XXXX") };
const TableLien kDetailProfil { QStringLiteral("DETAIL_PROFIL"), QStringLiteral("DETAIL_PROFIL_ID"),
    QStringLiteral("PROE0016XXXX"), QStringLiteral("PROE0017XXXX"),
    QStringLiteral("PROE0018XXXX") };

// Whether the profile covers the domain (a PROFIL_DOMAINE row ties them), read in the save.
bool profilCouvre(Ecriture& e, int profilId, int domaineId)
{
    // COUNT without GROUP BY gives one row even when nothing matches, so the first cell can be
    // read without testing for an empty result.
    return entierDe(e.select(QStringLiteral("PROE0027XXXX"),
                         QStringLiteral("SELECT COUNT(PROFIL_DOMAINE_ID) FROM PROFIL_DOMAINE "
                                        "WHERE PROFIL_ID = :P AND DOMAINE_ID = :D"),
                         { { QStringLiteral("P"), profilId }, { QStringLiteral("D"), domaineId } })
                        .at(0)
                        .at(0))
        > 0;
}

void insereProfilDomaine(Ecriture& e, int profilId, int domaineId)
{
    insereLien(e, kProfilDomaine,
        { { QStringLiteral("PROFIL_ID"), profilId }, { QStringLiteral("DOMAINE_ID"), domaineId } });
}

} // namespace

std::optional<std::vector<ProfilLigne>> chargeProfils(TDm_Main& dm, int etabId)
{
    return profilsEtab(
        dm, etabId, true, QStringLiteral("PROI0003XXXX"), QStringLiteral("PROE0021XXXX"));
}

std::optional<std::vector<DomaineLigne>> domainesProfil(
    TDm_Main& dm, int etabId, int profilId, bool silencieux)
{
    // Both conditions are EXISTS tests and not joins, so a domain with several installations in
    // the establishment still appears once.
    const auto rows = dm.lit(
        QStringLiteral("SELECT D.COD_DOMAINE, D.NOM_DOMAINE, D.DOMAINE_ID FROM DOMAINE D "
                       "WHERE EXISTS (SELECT 1 FROM INSTALLATION I WHERE I.ETAB_ID = :P_ETAB_ID "
                       "AND I.DOMAINE_ID = D.DOMAINE_ID) AND EXISTS (SELECT 1 FROM "
                       "PROFIL_DOMAINE PD WHERE PD.PROFIL_ID = :P_PROFIL_ID AND PD.DOMAINE_ID = "
                       "D.DOMAINE_ID) ORDER BY D.COD_DOMAINE COLLATE PXW_INTL"),
        { { QStringLiteral("P_ETAB_ID"), etabId }, { QStringLiteral("P_PROFIL_ID"), profilId } },
        silencieux ? QString() : QStringLiteral("PROI0002XXXX"), QStringLiteral("PROE0014XXXX"));
    if (!rows)
        return std::nullopt;
    return domaines(*rows);
}

std::optional<std::vector<DomaineLigne>> domainesEtab(TDm_Main& dm, int etabId, TriDomaines tri)
{
    // A column name cannot be bound as a parameter, so it is concatenated; it can only be one of
    // these two constants.
    const QString ordre = tri == TriDomaines::Code ? QStringLiteral("D.COD_DOMAINE")
                                                   : QStringLiteral("D.NOM_DOMAINE");
    const auto rows = dm.lit(
        QStringLiteral("SELECT D.COD_DOMAINE, D.NOM_DOMAINE, D.DOMAINE_ID FROM DOMAINE D "
                       "WHERE D.COD_DOMAINE <> 'PRO' AND EXISTS (SELECT 1 FROM INSTALLATION I "
                       "WHERE I.ETAB_ID = :P_ETAB_ID AND I.DOMAINE_ID = D.DOMAINE_ID) ORDER BY ")
            + ordre + QStringLiteral(" COLLATE PXW_INTL"),
        { { QStringLiteral("P_ETAB_ID"), etabId } }, QStringLiteral("PROI0002XXXX"),
        QStringLiteral("PROE0014XXXX"));
    if (!rows)
        return std::nullopt;
    return domaines(*rows);
}

std::optional<bool> droitsDefinis(TDm_Main& dm, int domaineId, int profilId)
{
    // A right names a menu, not a domain, hence the join through MENU. An empty optional means
    // that the read failed, while false means that the profile has no right in this domain.
    const auto rows = dm.lit(
        QStringLiteral("SELECT COUNT(DISTINCT M.MENU_ID) FROM MENU M JOIN DETAIL_PROFIL DP ON "
                       "DP.MENU_ID = M.MENU_ID WHERE M.DOMAINE_ID = :P_DOMAINE_ID AND "
                       "DP.PROFIL_ID = :P_PROFIL_ID"),
        { { QStringLiteral("P_DOMAINE_ID"), domaineId },
            { QStringLiteral("P_PROFIL_ID"), profilId } },
        {}, QStringLiteral("PROE0020XXXX"));
    if (!rows)
        return std::nullopt;
    return entierDe(rows->at(0).at(0)) > 0;
}

std::optional<std::vector<MenuTreeRow>> arbreDroits(TDm_Main& dm, int domaineId, int profilId)
{
    const auto menus = dm.lit(
        QStringLiteral("SELECT MENU_ID, LL_MENU, MENU_PERE_ID, RANG FROM MENU WHERE DOMAINE_ID = "
                       ":P_DOMAINE_ID"),
        { { QStringLiteral("P_DOMAINE_ID"), domaineId } }, {}, QStringLiteral("PROE0015XXXX"));
    if (!menus)
        return std::nullopt;
    std::vector<MenuEntry> entries;
    for (const auto& r : *menus) {
        // Parent and rank start empty and are filled only from non-null columns: an absent parent
        // is what makes a top-level menu for buildMenuTree, and an absent rank sorts last, unlike
        // a rank of 0.
        MenuEntry e { entierDe(r[0]), texteDe(r[1]), std::nullopt, std::nullopt };
        if (!r[2].isNull())
            e.parentId = entierDe(r[2]);
        if (!r[3].isNull())
            e.rang = entierDe(r[3]);
        entries.push_back(e);
    }
    std::vector<MenuTreeRow> tree = buildMenuTree(entries);
    // The profile's rights are read for all domains at once; ids that belong to other domains
    // match no row of this tree and have no effect.
    const auto droits = dm.lit(
        QStringLiteral("SELECT DISTINCT MENU_ID FROM DETAIL_PROFIL WHERE PROFIL_ID = :P_PROFIL_ID"),
        { { QStringLiteral("P_PROFIL_ID"), profilId } }, {}, QStringLiteral("PROE0016XXXX"));
    if (!droits)
        return std::nullopt;
    std::set<int> ids;
    for (const auto& r : *droits)
        ids.insert(entierDe(r[0]));
    // Ticks are set to 1 or 0 only, so no row leaves here grey.
    for (MenuTreeRow& row : tree)
        row.right = ids.count(row.menuId) ? 1 : 0;
    return tree;
}

bool enregistreDroits(
    TDm_Main& dm, int profilId, int domaineId, const std::vector<MenuTreeRow>& rows)
{
    Ecriture ecriture(dm, kAutre);
    return ecriture.run([&](Ecriture& e) { ecritDroits(e, profilId, domaineId, rows); });
}

void ecritDroits(Ecriture& e, int profilId, int domaineId, const std::vector<MenuTreeRow>& rows)
{
    // The profile locked, a change of its domains by another workstation has ended: read now,
    // the link says whether the profile still covers the domain.
    verrouilleProfils(e, { profilId });
    // Without this test, rights could be inserted for a domain that ecritProfil has just unlinked,
    // leaving DETAIL_PROFIL rows for a domain the profile does not cover.
    if (!profilCouvre(e, profilId, domaineId))
        throw forms::SaveRefused(kDomaineRetire);
    // The rows give the wanted state of the whole tree, not just the ticks that were clicked, so a
    // right changed elsewhere since the tree was loaded ends up as it is in these rows.
    for (const MenuTreeRow& row : rows) {
        if (row.right == -1)
            continue; // grey: left as it is
        cocheLien(e, kDetailProfil,
            { { QStringLiteral("PROFIL_ID"), profilId },
                { QStringLiteral("MENU_ID"), row.menuId } },
            row.right == 1);
    }
}

std::optional<QString> utilisateursDuProfil(TDm_Main& dm, int profilId, const QString& nom)
{
    // The query has no establishment filter, in line with the deletion, which removes the
    // profile's holders everywhere. DISTINCT lists a user once even when several PROFIL_UTI rows
    // tie them to the profile.
    const auto rows = dm.lit(
        QStringLiteral("SELECT DISTINCT U.NOM, U.PRENOM FROM PROFIL_UTI PU JOIN UTILISATEUR U "
                       "ON U.UTILISATEUR_ID = PU.UTILISATEUR_ID WHERE PU.PROFIL_ID = "
                       ":P_PROFIL_ID"),
        { { QStringLiteral("P_PROFIL_ID"), profilId } }, {}, QStringLiteral("PROE0013XXXX"));
    if (!rows)
        return std::nullopt;
    QString text;
    // With no holder the text is the confirmation question alone. A failed read has already
    // returned an empty optional, so the question is not built without knowing who holds the
    // profile.
    if (!rows->empty()) {
        text = QStringLiteral("Les utilisateurs suivants sont affectés au profil ") + nom
            + QStringLiteral(" :") + QStringLiteral("\r\n");
        for (const auto& r : *rows)
            text += QStringLiteral("    . ") + texteDe(r[0]) + QStringLiteral(" ") + texteDe(r[1])
                + QStringLiteral("\r\n");
    }
    return text + QStringLiteral("Confirmez vous la suppression du profil ") + nom
        + QStringLiteral(" ?");
}

bool supprimeProfil(TDm_Main& dm, int profilId)
{
    Ecriture ecriture(dm, kSuppression);
    return ecriture.run([&](Ecriture& e) { ecritSuppressionProfil(e, profilId); });
}

void ecritSuppressionProfil(Ecriture& e, int profilId)
{
    // This is the lock that ecritDroits takes too, so rights cannot be saved for the profile while
    // it is being deleted.
    verrouilleProfils(e, { profilId });
    const Params p { { QStringLiteral("P"), profilId } };
    // The rows that refer to the profile go first and PROFIL last, so no statement leaves a link
    // to a missing profile. Each delete has its own code, which tells the failing table apart.
    e.exec(QStringLiteral("PROE0009XXXX"),
        QStringLiteral("DELETE FROM PROFIL_DOMAINE WHERE PROFIL_ID = :P"), p);
    e.exec(QStringLiteral("PROE0010XXXX"),
        QStringLiteral("DELETE FROM DETAIL_PROFIL WHERE PROFIL_ID = :P"), p);
    e.exec(QStringLiteral("PROE0011XXXX"),
        QStringLiteral("DELETE FROM PROFIL_UTI WHERE PROFIL_ID = :P"), p);
    e.exec(QStringLiteral("PROE0012XXXX"),
        QStringLiteral("DELETE FROM PROFIL WHERE PROFIL_ID = :P"), p);
}

int compteProfilsNom(TDm_Main& dm, const QString& saisi, int profilId)
{
    // The comparison is made on the stored form: "Compta" is looked up as "COMPTA".
    const QString nom = saisi.toUpper();
    // Leaving out profilId lets a profile keep its own name without being counted as its own
    // duplicate. Callers must test for -1 as well as for 0, since only 0 means that the name is
    // free.
    const auto rows = dm.lit(QStringLiteral("SELECT COUNT(PROFIL_ID) FROM PROFIL WHERE NOM_PROFIL "
                                            "= :P_NOM_PROFIL AND PROFIL_ID <> :P_PROFIL_ID"),
        { { QStringLiteral("P_NOM_PROFIL"), nom }, { QStringLiteral("P_PROFIL_ID"), profilId } },
        {}, QStringLiteral("PROE0025XXXX"));
    return rows ? entierDe(rows->at(0).at(0)) : -1;
}

int creeProfil(TDm_Main& dm, const QString& saisi, const std::vector<int>& domainesCoches)
{
    const QString nom = saisi.toUpper();
    int cree = -1;
    Ecriture ecriture(dm, kInsertion);
    const bool ok = ecriture.run([&](Ecriture& e) {
        // The PROFIL row is inserted before its PROFIL_DOMAINE rows, which refer to the id drawn
        // here.
        const int id = int(e.ident(QStringLiteral("PROFIL_ID")));
        e.exec(QStringLiteral("PROE0023XXXX"),
            QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (:ID, :NOM)"),
            { { QStringLiteral("ID"), id }, { QStringLiteral("NOM"), nom } });
        for (int domaine : domainesCoches)
            insereProfilDomaine(e, id, domaine);
        cree = id;
    });
    // The id was set inside the save, so it is returned only if the save as a whole succeeded;
    // otherwise it may belong to no stored profile.
    return ok ? cree : -1;
}

bool modifieProfil(TDm_Main& dm, int profilId, const QString& nomLu, const QString& nom,
    const std::vector<std::pair<int, bool>>& domainesCoches)
{
    Ecriture ecriture(dm, kMiseAJour);
    // Only the new name is put in upper case; nomLu must stay exactly as it was read, because
    // ecritProfil compares it with the stored name.
    return ecriture.run(
        [&](Ecriture& e) { ecritProfil(e, profilId, nomLu, nom.toUpper(), domainesCoches); });
}

void ecritProfil(Ecriture& e, int profilId, const QString& nomLu, const QString& nom,
    const std::vector<std::pair<int, bool>>& domainesCoches)
{
    // Locks the profile and gives its current name, or nothing when the row no longer exists.
    const std::optional<QString> actuel = e.verrous().profil(profilId);
    if (!actuel)
        throw forms::SaveRefused(kProfilSupprime);
    // A profile read as "COMPTA" and since renamed "PAIE" is a conflict, even if "PAIE" is also
    // the name asked for here. Thrown before the first write, it leaves the domains unchanged too.
    if (*actuel != nomLu)
        throw db::Error(db::Error::ModifiedElsewhere, 0,
            QStringLiteral("PROFIL : le profil a été modifié par un autre poste"));
    // With an unchanged name the UPDATE is skipped, and the save touches only the domains.
    if (*actuel != nom)
        e.exec(QStringLiteral("PROE0026XXXX"),
            QStringLiteral("UPDATE PROFIL SET NOM_PROFIL = :NOM WHERE PROFIL_ID = :P"),
            { { QStringLiteral("NOM"), nom }, { QStringLiteral("P"), profilId } });
    for (const auto& [domaine, coche] : domainesCoches) {
        const Params p { { QStringLiteral("P"), profilId }, { QStringLiteral("D"), domaine } };
        // The link is read again here, so only real differences are written: a ticked domain
        // already linked, or an unticked one without a link, needs no statement. Domains absent
        // from the list are left alone.
        const bool lie = profilCouvre(e, profilId, domaine);
        if (lie && !coche) {
            e.exec(QStringLiteral("PROE0028XXXX"),
                QStringLiteral(
                    "DELETE FROM PROFIL_DOMAINE WHERE PROFIL_ID = :P AND DOMAINE_ID = :D"),
                p);
            // The subselect limits the deletion to this domain's menus and spares the profile's
            // rights in others. arbreDroits reads DETAIL_PROFIL without looking at PROFIL_DOMAINE,
            // so rights left behind would show as ticked again once the domain was linked back.
            e.exec(QStringLiteral("PROE0029XXXX"),
                QStringLiteral("DELETE FROM DETAIL_PROFIL WHERE PROFIL_ID = :P AND MENU_ID IN "
                               "(SELECT MENU_ID FROM MENU WHERE DOMAINE_ID = :D)"),
                p);
        } else if (!lie && coche) {
            insereProfilDomaine(e, profilId, domaine);
        }
    }
}

} // namespace rightsdesk
