// Two workstations on one profiles database: one deletes a user or a profile, or takes a domain
// off a profile, while the other attaches rows to it, or both rename one user. Each workstation has
// its connection and its save; the two saves are released together, round after round.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <thread>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Saves.h"
#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/UserWrites.h"
#include "rights/rightsdesk/tests/RightsdeskFixture.h"

using namespace rightsdesk;

namespace
{

// How a workstation's save ended.
struct Issue {
    enum Kind { Saved, Refused, Conflict, Failed } kind = Failed;
    QString text = {};
};

std::ostream& operator<<(std::ostream& os, const Issue& i)
{
    static const char* const names[] = { "saved", "refused", "conflict", "failed" };
    return os << names[i.kind] << " " << i.text.toStdString();
}

using Writes = std::function<void(Ecriture&)>;

// The rows of one round: a user of the first establishment holding a profile that has one
// menu right, and a profile held by nobody.
struct Round {
    int n = 0;
    int etab = 0;
    int user = 0;
    int held = 0;
    int free = 0;
};

class TwoWorkstations : public rightsdesk_testing::RightsdeskFixture
{
protected:
    void SetUp() override
    {
        RightsdeskFixture::SetUp();
        for (TDm_Main* poste : { &poste1, &poste2 })
            poste->IBDtbTorvel.attach(path, db::Credentials::suite());
    }
    void TearDown() override
    {
        for (TDm_Main* poste : { &poste1, &poste2 })
            poste->IBDtbTorvel.detach();
        RightsdeskFixture::TearDown();
    }

    Round newRound(int n)
    {
        Round r;
        r.n = n;
        r.etab = etabA;
        r.user = addUser(QStringLiteral("NOM%1").arg(n), QStringLiteral("PRENOM"),
            QStringLiteral("LOGIN%1").arg(n), { etabA });
        r.held = addProfil(QStringLiteral("TENU%1").arg(n), { 2 });
        r.free = addProfil(QStringLiteral("LIBRE%1").arg(n), {});
        hold(r.user, r.held, etabA);
        exec(QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (:P, 1)"),
            { { "P", r.held } });
        return r;
    }

    // A save's writes run on a workstation and committed when they go through.
    static Issue on(TDm_Main& poste, const Writes& writes)
    {
        try {
            db::Save save(poste.IBDtbTorvel);
            Ecriture e(poste, kAutre, save);
            writes(e);
            save.commit();
            return { Issue::Saved };
        } catch (const forms::SaveRefused& r) {
            return { Issue::Refused, r.text() };
        } catch (const db::Error& e) {
            return { e.isLockConflict() ? Issue::Conflict : Issue::Failed, e.text() };
        } catch (const Ecriture::Echec& e) {
            return { Issue::Failed, e.text() };
        } catch (const std::exception& e) {
            return { Issue::Failed, QString::fromUtf8(e.what()) };
        }
    }

    // The two saves released together, each on its workstation.
    std::pair<Issue, Issue> together(const Writes& first, const Writes& second)
    {
        std::latch start(2);
        Issue a, b;
        std::thread one([&] {
            start.arrive_and_wait();
            a = on(poste1, first);
        });
        std::thread two([&] {
            start.arrive_and_wait();
            b = on(poste2, second);
        });
        one.join();
        two.join();
        return { a, b };
    }

    // Rows that name a user, a profile or a link that is not there, and rights in a domain that
    // their profile does not cover.
    QStringList orphans()
    {
        return rows(QStringLiteral(
            "SELECT 'DETAIL_PROFIL ' || PROFIL_ID FROM DETAIL_PROFIL D WHERE NOT EXISTS "
            "(SELECT 1 FROM PROFIL P WHERE P.PROFIL_ID = D.PROFIL_ID) "
            "UNION ALL SELECT 'PROFIL_DOMAINE ' || PROFIL_ID FROM PROFIL_DOMAINE D WHERE NOT "
            "EXISTS (SELECT 1 FROM PROFIL P WHERE P.PROFIL_ID = D.PROFIL_ID) "
            "UNION ALL SELECT 'PROFIL_UTI ' || PROFIL_ID || ' ' || UTILISATEUR_ID FROM PROFIL_UTI "
            "PU WHERE NOT EXISTS (SELECT 1 FROM PROFIL P WHERE P.PROFIL_ID = PU.PROFIL_ID) OR NOT "
            "EXISTS (SELECT 1 FROM UTI_ETAB UE WHERE UE.UTILISATEUR_ID = PU.UTILISATEUR_ID AND "
            "UE.ETAB_ID = PU.ETAB_ID) "
            "UNION ALL SELECT 'UTI_ETAB ' || UTILISATEUR_ID FROM UTI_ETAB UE WHERE NOT EXISTS "
            "(SELECT 1 FROM UTILISATEUR U WHERE U.UTILISATEUR_ID = UE.UTILISATEUR_ID) "
            "UNION ALL SELECT 'DETAIL_PROFIL ' || D.PROFIL_ID || ' hors domaine ' || M.DOMAINE_ID "
            "FROM DETAIL_PROFIL D JOIN MENU M ON M.MENU_ID = D.MENU_ID WHERE NOT EXISTS (SELECT 1 "
            "FROM PROFIL_DOMAINE PD WHERE PD.PROFIL_ID = D.PROFIL_ID AND PD.DOMAINE_ID = "
            "M.DOMAINE_ID)"));
    }

    TDm_Main poste1;
    TDm_Main poste2;
};

// The rights tree of the food domain with every row ticked.
std::vector<MenuTreeRow> everyRight(TDm_Main& dm, int profil)
{
    std::vector<MenuTreeRow> tree = *arbreDroits(dm, 2, profil);
    for (MenuTreeRow& row : tree)
        row.right = 1;
    return tree;
}

struct RaceCase {
    const char* name;
    // The deletion, then the save that attaches rows to what it deletes.
    std::function<Writes(const Round&)> deletion;
    std::function<Writes(TDm_Main&, const Round&)> attach;
    QString refusal; // what the attaching save says when it finds the row gone
};

void PrintTo(const RaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const RaceCase RaceCases[] = {
    { "rights_given_to_a_profile_being_deleted",
        [](const Round& r) { return [r](Ecriture& e) { ecritSuppressionProfil(e, r.held); }; },
        [](TDm_Main& dm, const Round& r) {
            return [r, tree = everyRight(dm, r.held)](
                       Ecriture& e) { ecritDroits(e, r.held, 2, tree); };
        },
        kProfilSupprime },
    { "rights_given_in_a_domain_being_taken_off_the_profile",
        [](const Round& r) {
            return [r](Ecriture& e) {
                const QString nom = QStringLiteral("TENU%1").arg(r.n);
                ecritProfil(e, r.held, nom, nom, { { 2, false } });
            };
        },
        [](TDm_Main& dm, const Round& r) {
            return [r, tree = everyRight(dm, r.held)](
                       Ecriture& e) { ecritDroits(e, r.held, 2, tree); };
        },
        kDomaineRetire },
    { "a_profile_being_deleted_ticked_for_a_user",
        [](const Round& r) { return [r](Ecriture& e) { ecritSuppressionProfil(e, r.free); }; },
        [](TDm_Main&, const Round& r) {
            return [r](Ecriture& e) {
                ecritProfilsUtilisateur(e, r.etab, r.user, { { r.held, true }, { r.free, true } });
            };
        },
        kProfilSupprime },
    { "a_domain_linked_to_a_profile_being_deleted",
        [](const Round& r) { return [r](Ecriture& e) { ecritSuppressionProfil(e, r.free); }; },
        [](TDm_Main&, const Round& r) {
            return [r](Ecriture& e) {
                const QString nom = QStringLiteral("LIBRE%1").arg(r.n);
                ecritProfil(e, r.free, nom, nom, { { 2, true } });
            };
        },
        kProfilSupprime },
    { "a_profile_given_to_a_user_being_deleted",
        [](const Round& r) {
            return [r](Ecriture& e) { ecritSuppressionUtilisateur(e, r.etab, r.user); };
        },
        [](TDm_Main&, const Round& r) {
            return [r](Ecriture& e) {
                ecritProfilsUtilisateur(e, r.etab, r.user, { { r.held, true }, { r.free, true } });
            };
        },
        kUtilisateurSupprime },
};

class Races : public TwoWorkstations, public ::testing::WithParamInterface<RaceCase>
{
};

// Whichever save comes first, the other one finds its work done or refuses: never an orphan
// row, never two saves told "saved" of which one was lost.
TEST_P(Races, ADeletionAndASaveAttachingToItNeverLeaveAnOrphan)
{
    const RaceCase& c = GetParam();
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const Round r = newRound(n);
        const auto [deletion, attach] = together(c.deletion(r), c.attach(dm, r));
        EXPECT_TRUE(deletion.kind == Issue::Saved || deletion.kind == Issue::Conflict) << deletion;
        EXPECT_TRUE(attach.kind == Issue::Saved || attach.kind == Issue::Conflict
            || (attach.kind == Issue::Refused && attach.text == c.refusal))
            << attach;
        EXPECT_TRUE(deletion.kind == Issue::Saved || attach.kind == Issue::Saved);
        EXPECT_EQ(orphans(), QStringList());
    }
}

// The deletion went first: the attaching save, run as its window runs it, refuses with its
// own text alone and writes nothing.
TEST_P(Races, ASaveThatFindsItsRowDeletedRefusesAndWritesNothing)
{
    const RaceCase& c = GetParam();
    const Round r = newRound(1);
    const Writes attach = c.attach(dm, r);
    ASSERT_EQ(on(poste1, c.deletion(r)).kind, Issue::Saved);
    const QStringList before = rows(QStringLiteral(
        "SELECT 'U' || COUNT(*) FROM PROFIL_UTI UNION ALL SELECT 'D' || COUNT(*) FROM "
        "DETAIL_PROFIL UNION ALL SELECT 'P' || COUNT(*) FROM PROFIL_DOMAINE"));
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(Ecriture(dm, kAutre).run(attach));
    EXPECT_EQ(script.texts(), QStringList { c.refusal });
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT 'U' || COUNT(*) FROM PROFIL_UTI UNION ALL SELECT 'D' || COUNT(*) FROM "
                  "DETAIL_PROFIL UNION ALL SELECT 'P' || COUNT(*) FROM PROFIL_DOMAINE")),
        before);
    EXPECT_EQ(orphans(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Table, Races, ::testing::ValuesIn(RaceCases),
    [](const auto& info) { return std::string(info.param.name); });

// Two administrators rename one user at the same moment, each from what its window read:
// one rename is saved, the other is told of the conflict, never both "saved".
TEST_F(TwoWorkstations, TwoRenamesOfOneUserNeverBothSave)
{
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const Round r = newRound(n);
        const UtilisateurLigne lu { QStringLiteral("NOM%1").arg(n), QStringLiteral("PRENOM"),
            QStringLiteral("LOGIN%1").arg(n), r.user };
        const auto rename = [&](const QString& nom) -> Writes {
            return [=](Ecriture& e) {
                EcritureUtilisateur w { r.etab, r.user, { nom, lu.prenom, lu.login, {}, lu } };
                w.ecrit(e);
            };
        };
        const QString first = QStringLiteral("PREMIER%1").arg(n);
        const QString second = QStringLiteral("SECOND%1").arg(n);
        const auto [a, b] = together(rename(first), rename(second));
        ASSERT_NE(a.kind == Issue::Saved, b.kind == Issue::Saved) << a << " / " << b;
        EXPECT_EQ((a.kind == Issue::Saved ? b : a).kind, Issue::Conflict);
        EXPECT_EQ(scalar(QStringLiteral("SELECT NOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                      { { "U", r.user } })
                      .toString(),
            a.kind == Issue::Saved ? first : second);
    }
}

// The other workstation renamed the user, or the profile, after this one's window read it:
// this one's save says so and keeps the other's change.
TEST_F(TwoWorkstations, ASaveOverARowChangedSinceItWasReadIsAConflict)
{
    const Round r = newRound(1);
    exec(QStringLiteral("UPDATE UTILISATEUR SET NOM = 'AUTRE' WHERE UTILISATEUR_ID = :U"),
        { { "U", r.user } });
    exec(QStringLiteral("UPDATE PROFIL SET NOM_PROFIL = 'AUTRE' WHERE PROFIL_ID = :P"),
        { { "P", r.held } });
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    int selection = -1;
    const UtilisateurLigne lu { QStringLiteral("NOM1"), QStringLiteral("PRENOM"),
        QStringLiteral("LOGIN1"), r.user };
    EXPECT_EQ(
        enregistreUtilisateur(
            dm, etabA, r.user,
            { QStringLiteral("MOI"), QStringLiteral("PRENOM"), QStringLiteral("LOGIN1"), {}, lu },
            [](const QString&) { return true; }, selection),
        ResultatUtilisateur::Refuse);
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(modifieProfil(dm, r.held, QStringLiteral("TENU1"), QStringLiteral("MOI"), {}));
    EXPECT_EQ(script.texts(), (QStringList { forms::kSaveConflictText, forms::kSaveConflictText }));
    EXPECT_EQ(rows(QStringLiteral("SELECT NOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U UNION ALL "
                                  "SELECT NOM_PROFIL FROM PROFIL WHERE PROFIL_ID = :P"),
                  { { "U", r.user }, { "P", r.held } }),
        (QStringList { QStringLiteral("AUTRE"), QStringLiteral("AUTRE") }));
}

} // namespace
