# Working date and periods, establishment, display options and PDF manuals, activities,
# categories and headcounts (sources relative to stockcore/).
list(APPEND PART_SOURCES
  ParametersSupport.cpp
  PdfDocuments.cpp
  PeriodRules.cpp
  TFmOptions.cpp
  TfmActivites.cpp
  TfmCategories.cpp
  TfmChangerdatetravail.cpp
  TfmClotureactivite.cpp
  TfmDocPDF.cpp
  TfmEffectifs.cpp
  TfmEtablissement.cpp
  TfmOuvertureActivite.cpp
  TfmPeriodes.cpp
)
