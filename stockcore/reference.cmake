# Reference data of the stock program: articles, suppliers, units of measure, storage
# locations, taxes, exit natures and justifications, and their menu items.
list(APPEND PART_SOURCES
  ReferenceRoutines.cpp
  FormParts.cpp
  StockValue.cpp
  StockTotals.cpp
  ArticleWrites.cpp
  ArticleTaxLists.cpp
  TfmListeLibelles.cpp
  TfmModifierLibelle.cpp
  TfmUnitesMesure.cpp
  TfmModifierUniteMesure.cpp
  TfmLocalisations.cpp
  TfmModifierLocalisation.cpp
  TfmNaturesdeSortie.cpp
  TfmModifierNature.cpp
  TfmJustificatifs.cpp
  TfmModifierJustificatif.cpp
  TfmTaxes.cpp
  TfmModifierTaxe.cpp
  TfmModifierFournisseur.cpp
  TfmModifierArticle.cpp
  TfmArticles.cpp
)
