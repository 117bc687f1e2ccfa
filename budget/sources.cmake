# Sources of the budget folder (see stockcore/CMakeLists.txt).
set(PART_SOURCES
  TDmBudget.cpp
)
