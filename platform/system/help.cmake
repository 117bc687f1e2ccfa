# The help file of the programs (FIC_AIDE), opened at a dialog's context.
torvel_library(platform_help
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Help.cpp
  LIBS platform_system Qt6::Gui Qt6::Core)
