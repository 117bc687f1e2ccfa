# Sources of the stock program's core folder (see stockcore/CMakeLists.txt).
set(PART_SOURCES
  MainMenu.cpp
  WorkingState.cpp
)
