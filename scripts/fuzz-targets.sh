# The fuzz targets in tests/fuzz, by the half of the system they drive; sourced
# by build.sh, run-tests.sh and fuzz.sh. The shell's build in seconds, the
# core's takes the whole sanitized core with it.
core_fuzz_targets=(api_call snapshot_load)
shell_fuzz_targets=(bridge_dispatch window_state image_bytes scheme_path)

# MARKLEAF_FUZZ_BUILD: 0 (none), 1 or all (core and shell), shell (the shell's
# sanitized unit tests and fuzz targets only). Prints the scope.
fuzz_scope() {
  case "${MARKLEAF_FUZZ_BUILD:-0}" in
    0 | '') echo none ;;
    shell) echo shell ;;
    *) echo all ;;
  esac
}
