# Installs the build into a fresh prefix: the program, and nothing else,
# must land there as bin/quorvan, ready to run.
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder to use> -P install_test.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
if(NOT installed STREQUAL "bin/quorvan")
  message(FATAL_ERROR "installed '${installed}', not bin/quorvan alone:\n${out}")
endif()
execute_process(COMMAND test -x "${PREFIX}/bin/quorvan" RESULT_VARIABLE not_executable)
if(NOT not_executable EQUAL 0)
  message(FATAL_ERROR "${PREFIX}/bin/quorvan is not executable")
endif()
file(REMOVE_RECURSE "${PREFIX}")
