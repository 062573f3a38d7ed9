# The core is built as layers, one static library each, and every layer sees
# only the headers of the layers it names. Each layer gets its own include
# root: a directory of symbolic links to its headers, under the same paths
# as in src/ ("shapes/shape_util.hpp"). A source that includes a header of a
# layer it does not depend on therefore fails to compile.
#
# A file belongs to the first layer (in claim order) whose pattern matches
# its path below src/. The patterns are regular expressions; directories
# other developers add (shapes/<type>/, tools/<tool>_tool/) fall into their
# layer through the globs, without edits here.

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

# penvas_layer(<name> MATCHING <regex>... [DEPENDS <layer>...])
# Claims the still unclaimed files matching a pattern and builds them as
# penvas_<name>, which may include its own headers and those of DEPENDS.
function(penvas_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MATCHING;DEPENDS")
  set(claimed)
  foreach(pattern IN LISTS arg_MATCHING)
    set(matches ${penvas_unclaimed})
    list(FILTER matches INCLUDE REGEX "${pattern}")
    list(APPEND claimed ${matches})
  endforeach()
  list(REMOVE_DUPLICATES claimed)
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

# Claimed first: files that live beside another layer's files.
# Text escaping for SVG, used by rich text as well as the shapes.
penvas_layer(text
  MATCHING "^text/" "^shapes/svg_text\\."
  DEPENDS store styles geometry)
# The tools' state machine, events and dispatcher, which the editor drives;
# everything else under tools/ is a tool and sits above the editor.
penvas_layer(input
  MATCHING "^tools/(click_detector|dispatch_port|dispatcher|events|handled_events|input_options|input_state|points|state_node|timer_queue|transition_info)\\."
  DEPENDS geometry)
# The page's markup is drawn like an export, from the whole editor.
penvas_layer(export
  MATCHING "^export/" "^shapes/page_rendering\\."
  DEPENDS editor shapes input text camera store styles geometry)
# The JSON API and the assembly of the built-in parts: the top.
penvas_layer(builtin
  MATCHING "^builtin/"
  DEPENDS tools editor shapes input text camera store styles geometry)
penvas_layer(api
  MATCHING "^editor/(json_api|api_|event_json)" "^version\\.cpp$"
  DEPENDS builtin export tools editor shapes input text camera store styles geometry)

# Then by directory, bottom up.
penvas_layer(geometry MATCHING "^geometry/")
penvas_layer(styles MATCHING "^styles/")
penvas_layer(store MATCHING "^store/" "^history/" DEPENDS styles geometry)
penvas_layer(camera MATCHING "^camera/" DEPENDS styles geometry)
penvas_layer(shapes MATCHING "^shapes/" DEPENDS text camera store styles geometry)
penvas_layer(editor MATCHING "^editor/" DEPENDS shapes input text camera store styles geometry)
penvas_layer(tools MATCHING "^tools/" DEPENDS editor shapes input text camera store styles geometry)

if(penvas_unclaimed)
  message(FATAL_ERROR "These core files belong to no layer (editor/cmake/layers.cmake): ${penvas_unclaimed}")
endif()

# The whole core, for the tests and the benchmarks. They stand above every
# layer and read the sources from one root; the layers' own roots stay theirs.
add_library(penvas INTERFACE)
target_include_directories(penvas INTERFACE include src)
foreach(layer IN LISTS penvas_layers)
  target_link_libraries(penvas INTERFACE "$<LINK_ONLY:${layer}>")
endforeach()
target_link_libraries(penvas INTERFACE penvas_base)
