# Run after a test program is linked (cmake -P): lists its GoogleTest suites and writes the CTest file that
# registers one test per suite, named after the suite and running only its cases, so that a process is
# started once per suite rather than once per case (a sanitized process takes most of a second to start).
# A failing run prints GoogleTest's own report, which names the failed case.
#
# Variables: PROGRAM (the test program), OUTPUT (the CTest file to write), LABEL, TIMEOUT.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${errors}${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite line stands at the margin and ends with a dot, perhaps followed by a comment on its type
  # parameter ("Suite.  # TypeParam = int"); its cases follow indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([=[${suite}]=] [==[${PROGRAM}]==] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES LABELS ${LABEL} TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${content}")
