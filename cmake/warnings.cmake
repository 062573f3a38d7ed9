# Every target of ours compiles with warnings as errors.
add_library(markleaf_warnings INTERFACE)
target_compile_options(markleaf_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Werror)
