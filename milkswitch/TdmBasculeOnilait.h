#pragma once
#include <QString>

#include <optional>
#include <vector>

namespace db
{
class Database;
class Save;
} // namespace db

// The data of steps 1 and 2: the mapping of the old categories onto the new ones and the
// article review, written to OLD_ONILAIT and the work columns of ARTICLE.
namespace milkswitch
{

// The category grid: one row per old category with the row it is mapped onto.
inline const QString kGrilleCategoriesSql = QStringLiteral(
    "select OLD.lai_Id as IdOld, OLD.Lai_Code as CodeOld, NEW.Lai_Code as CodeNew, "
    "NEW.Lai_Libelle as LibelleNew, OLD.Lai_Unite as UniteOld, OLD.Lai_Montant as MOntantOld, "
    "New.Lai_Unite as UniteNew, New.Lai_Montant as MontantNew, OLD.New_Onilait "
    "from OLD_ONILAIT OLD left join ONILAIT NEW on old.NEW_ONILAIT = NEW.LAI_id order by 1");

// The article grid: the articles that have an old category, by label.
inline const QString kGrilleArticlesSql = QStringLiteral(
    "select ART.Art_ID, ART.Art_Libelle as Libelle, ART.Art_Code as Code, "
    "OLd.Lai_Code as CodeOld, New.Lai_Code as CodeNew, ART.Lai_Id as Lai_IdOld, "
    "ART.New_LAi_Id as LaiId_New, ART.Art_Eqm as EqmOld, ART.NEw_Art_Eqm as EqmNew, "
    "UNI.UNI_Libelle as LibelleUnite, NEW.Lai_Unite as UniteOnilaitNew, "
    "New.LAi_Libelle as LibelleNew from ARTICLE ART "
    "left join UNITE UNI on Uni.Uni_Id = ART.Uni_Id "
    "left join ONILAIT Old on OlD.Lai_id = ART.LAI_id "
    "left join ONILAIT NEw on NEW.Lai_id = ART.New_Lai_id "
    "where ART.Lai_Id is not null order by 2");

// One choice of the category combos.
struct CategoryChoice {
    int id = 0;
    QString code;
    QString libelle;
    QString unite;
    double montant = 0;
};

// Every row of ONILAIT, the new categories first, each part by key.
std::vector<CategoryChoice> OuvreCategories(db::Database& d);

// Maps an old category onto a row of ONILAIT; the state becomes "9.1". Throws Failure.
void MajNouvelleCategorie(db::Save& save, int ancien, int nouveau);
// Gives every article of each old category the category it is mapped onto; the state
// becomes "9.2". Throws Failure.
void ValideCategories(db::Save& save);
// The new category and equivalence of one article; without `categorie` (the article leaves
// the milk subsidy) the category is null and the equivalence 0. The equivalence is the
// edit's text ("." as decimal separator). Throws Failure.
void MajArticle(
    db::Save& save, int articleId, std::optional<int> categorie, const QString& equivalence);

} // namespace milkswitch
