# Keeps the layer rule enforced: each check compiles a one-line file that
# includes a header with the include paths of one layer. An upward include
# must fail for want of the header; an include the layer may make must work
# (so that a failure above is the missing header, not a broken command).

set(penvas_layer_probe_dir "${CMAKE_CURRENT_BINARY_DIR}/layer_probes")
file(MAKE_DIRECTORY "${penvas_layer_probe_dir}")

# penvas_layer_check(<layer> <header> ALLOWED|REFUSED)
function(penvas_layer_check layer header verdict)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" tag)
  set(probe "${penvas_layer_probe_dir}/${tag}.cpp")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  set(name "penvas_layers.${layer}_includes_${header}_${verdict}")
  add_test(NAME "${name}"
    COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only
            "-I$<JOIN:$<TARGET_PROPERTY:penvas_${layer},INCLUDE_DIRECTORIES>,;-I>" "${probe}"
    COMMAND_EXPAND_LISTS)
  if(verdict STREQUAL "REFUSED")
    string(REPLACE "." "\\." pattern "${header}")
    set_tests_properties("${name}" PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}[:']? *(No such file|file not found)")
  endif()
endfunction()

penvas_layer_check(geometry store/records.hpp REFUSED)
penvas_layer_check(store shapes/shape_util.hpp REFUSED)
penvas_layer_check(text shapes/shape_util.hpp REFUSED)
penvas_layer_check(shapes shapes/shape_util.hpp ALLOWED)
penvas_layer_check(shapes editor/editor.hpp REFUSED)
penvas_layer_check(shapes export/svg_export.hpp REFUSED)
penvas_layer_check(shapes tools/builtin_tools.hpp REFUSED)
penvas_layer_check(editor editor/editor.hpp ALLOWED)
penvas_layer_check(editor tools/builtin_tools.hpp REFUSED)
penvas_layer_check(editor export/svg_export.hpp REFUSED)
penvas_layer_check(editor api/json_api_table.hpp REFUSED)
penvas_layer_check(input editor/editor.hpp REFUSED)
penvas_layer_check(input input/state_node.hpp ALLOWED)
penvas_layer_check(tools tools/select_tool/select_tool.hpp ALLOWED)
penvas_layer_check(tools export/svg_export.hpp REFUSED)
penvas_layer_check(export export/svg_export.hpp ALLOWED)
penvas_layer_check(export tools/builtin_tools.hpp REFUSED)
