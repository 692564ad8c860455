# The fuzz targets under libFuzzer (clang only): every library of the project is then built with the
# fuzzer's coverage instrumentation and the address and undefined-behaviour sanitizers, so that the
# fuzzer sees, and the sanitizers catch, what happens inside the loaders, not only in the targets.
option(TILEMATCH_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)
if(TILEMATCH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TILEMATCH_FUZZ needs clang: configure with CC=clang-14 CXX=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The shared warning set names GCC's -Wshadow=local, which clang does not know and would refuse as an
  # error; the GCC builds go on checking it.
  add_compile_options(-Wno-unknown-warning-option)
  # Timings under the sanitizers mean nothing.
  set(TILEMATCH_BENCHMARKS OFF CACHE BOOL "Build the benchmarks" FORCE)
endif()
