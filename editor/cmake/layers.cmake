# The core is built as layers, one static library each, and every layer sees
# only the headers of the layers it names. Each layer is one folder of src/,
# named for it, and gets its own include root: a directory of symbolic links
# to its headers, under the same paths as in src/ ("shapes/shape_util.hpp").
# A source that includes a header of a layer it does not depend on therefore
# fails to compile. tools/check-layers.sh reads the graph below to report
# which layers each folder includes.

set(penvas_src "${CMAKE_CURRENT_SOURCE_DIR}/src")

if(EMSCRIPTEN)
  # The page's build compiles the same sources as one library: the native
  # build has already checked them against the layers, and one include root
  # keeps its compile commands (and so its compiler cache) those of every
  # other checkout.
  file(GLOB_RECURSE penvas_sources CONFIGURE_DEPENDS "${penvas_src}/*.cpp")
  add_library(penvas STATIC ${penvas_sources})
  target_include_directories(penvas PUBLIC include src)
  target_link_libraries(penvas PRIVATE markleaf_warnings)
  target_include_directories(penvas SYSTEM PUBLIC "${penvas_third_party}")
  return()
endif()

set(penvas_layer_roots "${CMAKE_CURRENT_BINARY_DIR}/layers")

# Everything every layer needs: the public headers, C++20, JSON.
add_library(penvas_base INTERFACE)
target_include_directories(penvas_base INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
target_compile_features(penvas_base INTERFACE cxx_std_20)
target_link_libraries(penvas_base INTERFACE nlohmann_json::nlohmann_json)

file(GLOB_RECURSE penvas_unclaimed CONFIGURE_DEPENDS RELATIVE "${penvas_src}"
  "${penvas_src}/*.cpp" "${penvas_src}/*.hpp")
list(SORT penvas_unclaimed)
file(REMOVE_RECURSE "${penvas_layer_roots}")
set(penvas_layers)

# penvas_layer(<name> [DEPENDS <layer>...])
# Builds the files of the folder src/<name>/ as penvas_<name>, which may
# include its own headers and those of DEPENDS.
function(penvas_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  set(claimed ${penvas_unclaimed})
  list(FILTER claimed INCLUDE REGEX "^${name}/")
  if(claimed)
    list(REMOVE_ITEM penvas_unclaimed ${claimed})
  endif()
  set(penvas_unclaimed ${penvas_unclaimed} PARENT_SCOPE)

  set(root "${penvas_layer_roots}/${name}")
  file(MAKE_DIRECTORY "${root}")
  set(sources)
  foreach(file IN LISTS claimed)
    if(file MATCHES "\\.cpp$")
      list(APPEND sources "${penvas_src}/${file}")
    else()
      get_filename_component(dir "${root}/${file}" DIRECTORY)
      file(MAKE_DIRECTORY "${dir}")
      file(CREATE_LINK "${penvas_src}/${file}" "${root}/${file}" SYMBOLIC)
    endif()
  endforeach()

  set(target penvas_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC penvas_base PRIVATE markleaf_warnings)
  foreach(dependency IN LISTS arg_DEPENDS)
    target_link_libraries(${target} PRIVATE penvas_${dependency})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY penvas_layer_graph "${target} -> ${arg_DEPENDS}")
  set(penvas_layers ${penvas_layers} ${target} PARENT_SCOPE)
endfunction()

# The layer graph, bottom up: one line per folder.
penvas_layer(geometry)
penvas_layer(styles)
penvas_layer(store DEPENDS styles geometry)
penvas_layer(camera DEPENDS styles geometry)
penvas_layer(text DEPENDS store styles geometry)
penvas_layer(input DEPENDS geometry)
penvas_layer(shapes DEPENDS text camera store styles geometry)
penvas_layer(editor DEPENDS shapes input text camera store styles geometry)
penvas_layer(tools DEPENDS editor shapes input text camera store styles geometry)
penvas_layer(export DEPENDS editor shapes input text camera store styles geometry)
penvas_layer(builtin DEPENDS tools editor shapes input text camera store styles geometry)
penvas_layer(api DEPENDS builtin export tools editor shapes input text camera store styles geometry)

if(penvas_unclaimed)
  message(FATAL_ERROR "These core files belong to no layer (each folder of editor/src is a layer: editor/cmake/layers.cmake): ${penvas_unclaimed}")
endif()

# The whole core, for the tests and the benchmarks. They stand above every
# layer and read the sources from one root; the layers' own roots stay theirs.
add_library(penvas INTERFACE)
target_include_directories(penvas INTERFACE include src)
foreach(layer IN LISTS penvas_layers)
  target_link_libraries(penvas INTERFACE "$<LINK_ONLY:${layer}>")
endforeach()
target_link_libraries(penvas INTERFACE penvas_base)
