# Run after a test binary is built: writes SUITES_FILE, an add_test for each suite the binary lists,
# labelled LABEL.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${SUITES_FILE}")
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (${status}):\n${listing}${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, then for typed and parameterised suites a comment.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND script
           "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${LABEL})\n")
  endif()
endforeach()
file(WRITE "${SUITES_FILE}" "${script}")
