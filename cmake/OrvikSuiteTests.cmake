# Run after a test binary is linked (cmake -P): lists its tests and writes CTEST_FILE
# with one CTest entry per test suite, "<Suite>.* (<LABEL>)", which runs the whole
# suite in one process. Where starting a process is dear (a sanitizer's run-time set-up,
# a large binary's relocation) this costs one start-up per suite instead of one per test.
# A failing case fails its entry, and the entry's output names the case.
#
# Variables: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, LABEL, TEST_ENVIRONMENT
# (a list), DISCOVERY_TIMEOUT.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# A suite line starts in the first column and ends in "." (a typed or value-
# parameterised suite adds a comment after it); its cases follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^ " OR line MATCHES "gtest_main\\.cc")
    continue()
  endif()
  string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
  set(name "${suite}.* (${LABEL})")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " LABELS [==[${LABEL}]==] ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
