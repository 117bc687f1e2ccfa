# Start-up group: the program's start, the main window, its menus and the shared dialogs.
list(APPEND PART_SOURCES
  Lancement.cpp
  ReportItem.cpp
  StartupParameters.cpp
  StartupPicture.cpp
  TFmRecup.cpp
  TfmAccueil.cpp
  TfmApropos.cpp
  TfmCalendrier.cpp
  TfmMain.cpp
  TfmMainMenus.cpp
)
