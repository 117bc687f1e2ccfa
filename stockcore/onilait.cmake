# Milk-subsidy codes and the milk-subsidy and meals-served editions.
list(APPEND PART_SOURCES
  EditionHeader.cpp
  MealsServed.cpp
  OnilaitPeriods.cpp
  OnilaitViewer.cpp
  TfmModifierMontantOnilait.cpp
  TfmMontantsOnilait.cpp
  TfmVoirListeEntreesOnilait.cpp
  TfmVoirTableauOnilait.cpp
  TrbListeArticlesOnilait.cpp
  TrbListeEntreesOnilait.cpp
  TrbListeEntreesOnilaitD.cpp
  TrbListeEntreesOnilaitF.cpp
  TrbListeEntreesOnilaitO.cpp
  TrbListeeffectifs.cpp
  TrbTableauOnilait.cpp
)
