# Hostile-input builds, both off by default and both native only:
#   MARKLEAF_SANITIZE  every target under AddressSanitizer and UndefinedBehaviorSanitizer
#                      (the unit tests then run sanitized);
#   MARKLEAF_FUZZ      libFuzzer targets under tests/fuzz (clang only); implies
#                      MARKLEAF_SANITIZE and instruments the libraries for coverage.
# One build directory configured with both serves the sanitized unit tests and
# the fuzzers (scripts/build.sh makes it as build/fuzz when clang is present).
option(MARKLEAF_SANITIZE "Build every native target with ASan and UBSan" OFF)
option(MARKLEAF_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(MARKLEAF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MARKLEAF_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  set(MARKLEAF_SANITIZE ON CACHE BOOL "Build every native target with ASan and UBSan" FORCE)
  # Coverage feedback from our own code; the libFuzzer runtime itself links
  # only into the fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(MARKLEAF_SANITIZE)
  # Undefined behaviour stops the program, so a test or fuzzer cannot pass over it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

# Adds a fuzz target: tests/fuzz/<name>.cpp linked with the libFuzzer driver.
function(markleaf_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE markleaf_warnings)
endfunction()
