# Sources of the stock program's core folder (see stockcore/CMakeLists.txt).
set(PART_SOURCES
  MainMenu.cpp
  MenuDispatch.cpp
  ParametersMenu.cpp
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

# Each group of features lists its own sources in its own file.
foreach(_group startup parameters reference onilait)
  include(${CMAKE_CURRENT_LIST_DIR}/${_group}.cmake OPTIONAL)
endforeach()
