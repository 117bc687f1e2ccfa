# cmake -DBUILD=folder -DROOT=folder -P install-layout.cmake: the package's component of the
# build installed into ROOT, in the package's places (ROOT/usr).
file(REMOVE_RECURSE ${ROOT})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${ROOT}/usr --component torvel
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()
