# Operating-system services of the launch scripts and the deployment tools: files, INI
# files, processes, shortcuts, network drives, file versions.
torvel_library(platform_shell
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/FileVersion.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Files.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/IniFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/NetworkDrive.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Process.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Shortcut.cpp
  LIBS platform_system platform_core Qt6::Core)

# The version that FileVersion.cpp embeds in every program linking it.
set(_torvel_tweak ${PROJECT_VERSION_TWEAK})
if(NOT _torvel_tweak)
  set(_torvel_tweak 0)
endif()
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/FileVersion.cpp PROPERTIES
  COMPILE_DEFINITIONS "TORVEL_FILE_VERSION=\"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${_torvel_tweak}\"")
