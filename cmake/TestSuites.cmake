# One CTest test per GoogleTest suite of a test binary, found by listing the binary after each build.
# A test process costs more to start than most of our tests take to run (a fifth of a second under the
# sanitizers, which map their shadow memory first), so a process per suite rather than per test keeps
# CI short; a failing test is still named in the suite's output.
set(TILEMATCH_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(tilematch_discover_suites target label)
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}> -DSUITES_FILE=${suites_file}
            -DLABEL=${label} -P ${TILEMATCH_SUITE_LISTER}
    VERBATIM)
  # CTest reads the list when it runs; before the first build there is none, and a test says so.
  file(WRITE ${include_file}
       "if(EXISTS \"${suites_file}\")\n"
       "  include(\"${suites_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
