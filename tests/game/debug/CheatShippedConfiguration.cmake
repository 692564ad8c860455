# Configures the project as it ships (a Release build) and fails if any file of the debug console would
# be compiled, or the start-up would be told to install it. Run with -DSOURCE_DIR=... -DBINARY_DIR=....
file(REMOVE_RECURSE ${BINARY_DIR})
# Files compiled one by one, so that the compile commands name every source.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_UNITY_BUILD=OFF -DTILEMATCH_BENCHMARKS=OFF
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The Release configuration failed:\n${output}")
endif()

file(READ ${BINARY_DIR}/compile_commands.json commands)
# Without the game's own start-up among them, the check below would pass for the wrong reason.
if(NOT commands MATCHES "game/app/GameBoot\\.cpp")
  message(FATAL_ERROR "The Release configuration compiles no GameBoot.cpp: the check reads the wrong file")
endif()
string(REGEX MATCHALL "game/debug/Cheat[A-Za-z]*\\.cpp" console_sources "${commands}")
if(console_sources)
  list(REMOVE_DUPLICATES console_sources)
  message(FATAL_ERROR "The shipped configuration compiles the debug console: ${console_sources}")
endif()
if(commands MATCHES "TILEMATCH_DEBUG_CONSOLE")
  message(FATAL_ERROR "The shipped configuration defines TILEMATCH_DEBUG_CONSOLE")
endif()
file(REMOVE_RECURSE ${BINARY_DIR})
message(STATUS "The Release configuration compiles no file of the debug console")
