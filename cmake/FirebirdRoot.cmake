# The suite's own Firebird root folder: Classic mode, so that several programs of one
# workstation open the same database file, and real copies of the character-set
# library (a symbolic link is not enough for the engine).
find_file(FIREBIRD_INTL_LIB libfbintl.so
  PATHS /usr/lib/x86_64-linux-gnu/firebird/3.0/intl /usr/lib/firebird/3.0/intl
        /opt/firebird/intl NO_DEFAULT_PATH REQUIRED)
get_filename_component(_intl_dir ${FIREBIRD_INTL_LIB} DIRECTORY)
find_file(FIREBIRD_INTL_CONF fbintl.conf PATHS ${_intl_dir} /etc/firebird/3.0 NO_DEFAULT_PATH REQUIRED)

set(TORVEL_FIREBIRD_ROOT ${CMAKE_BINARY_DIR}/firebird)
add_custom_command(
  OUTPUT ${TORVEL_FIREBIRD_ROOT}/firebird.conf ${TORVEL_FIREBIRD_ROOT}/intl/libfbintl.so
         ${TORVEL_FIREBIRD_ROOT}/intl/fbintl.conf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVEL_FIREBIRD_ROOT}/intl
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/db/firebird.conf
          ${TORVEL_FIREBIRD_ROOT}/firebird.conf
  COMMAND ${CMAKE_COMMAND} -E copy ${FIREBIRD_INTL_LIB} ${TORVEL_FIREBIRD_ROOT}/intl/libfbintl.so
  COMMAND ${CMAKE_COMMAND} -E copy ${FIREBIRD_INTL_CONF} ${TORVEL_FIREBIRD_ROOT}/intl/fbintl.conf
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/db/firebird.conf
  COMMENT "Firebird root folder of the suite")
add_custom_target(firebird_root DEPENDS ${TORVEL_FIREBIRD_ROOT}/firebird.conf
                  ${TORVEL_FIREBIRD_ROOT}/intl/libfbintl.so)

# The root beside the installed programs (winappli/torvel/firebird), where they look first.
install(FILES ${CMAKE_SOURCE_DIR}/platform/db/firebird.conf
        DESTINATION ${TORVEL_INSTALL_PROGRAMS}/firebird)
install(FILES ${FIREBIRD_INTL_LIB} ${FIREBIRD_INTL_CONF}
        DESTINATION ${TORVEL_INSTALL_PROGRAMS}/firebird/intl)
