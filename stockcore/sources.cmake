# Sources of the stock program's core folder (see stockcore/CMakeLists.txt).
set(PART_SOURCES
  MainMenu.cpp
  MenuDispatch.cpp
  ReferenceEditionMenu.cpp
  ReferenceMenu.cpp
  StartupMenu.cpp
  WorkingState.cpp
  # Data modules, dataset routines, message catalogue.
  DatasetRoutines.cpp
  MessageCatalogue.cpp
  RunningFigureLocks.cpp
  SaveFailure.cpp
  TdmMain.cpp
  TdmProfils.cpp
  WriteStatement.cpp
)
