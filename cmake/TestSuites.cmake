# Registers a GoogleTest program with CTest as one test per test suite: a process
# per suite instead of one per case, with every case's name and result kept in
# the suite's output and in test-results/<program>.<suite>.xml. The suites are
# listed when CTest runs, so a rebuilt program brings its new suites along.
set(TAVO_LIST_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(tavo_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENV" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(prefix [==[${target}]==])
set(environment [==[${ARG_ENV}]==])
set(results [==[${CMAKE_BINARY_DIR}/test-results]==])
include([==[${TAVO_LIST_TEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
