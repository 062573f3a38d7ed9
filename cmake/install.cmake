# What `cmake --install` puts under the prefix: the two executables, the menu entry,
# the software-centre metadata, the icons (rendered here from the one SVG) and
# the manual page. The page needs no installed file: it is inside the executable.
include(GNUInstallDirs)

set(markleaf_app_id "net.markleaf.app")
set(markleaf_data_dir "${PROJECT_SOURCE_DIR}/data")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

set(markleaf_icon_sizes 16 22 24 32 48 64 128 256 512)
set(markleaf_generated_files)
foreach(size IN LISTS markleaf_icon_sizes)
  set(icon "${CMAKE_BINARY_DIR}/icons/${size}x${size}/${markleaf_app_id}.png")
  add_custom_command(
    OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
    COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${icon}" "${markleaf_data_dir}/icons/${markleaf_app_id}.svg"
    DEPENDS "${markleaf_data_dir}/icons/${markleaf_app_id}.svg"
    COMMENT "Rendering the ${size}×${size} icon"
    VERBATIM)
  list(APPEND markleaf_generated_files "${icon}")
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# Debian wants manual pages compressed; -n keeps the archive reproducible.
set(markleaf_man_page "${CMAKE_BINARY_DIR}/man/markleaf.1.gz")
add_custom_command(
  OUTPUT "${markleaf_man_page}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/man"
  COMMAND sh -c "\"$1\" -9 -n -c \"$2\" > \"$3\"" gzip "${GZIP}" "${markleaf_data_dir}/markleaf.1" "${markleaf_man_page}"
  DEPENDS "${markleaf_data_dir}/markleaf.1"
  COMMENT "Compressing the manual page"
  VERBATIM)
list(APPEND markleaf_generated_files "${markleaf_man_page}")

add_custom_target(markleaf_desktop_files ALL DEPENDS ${markleaf_generated_files})

# The command in bin; the application it becomes where the launcher looks
# for it (shell/launcher/application_path.cpp).
install(TARGETS markleaf RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS markleaf-app RUNTIME DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}/markleaf")
install(FILES "${markleaf_data_dir}/${markleaf_app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${markleaf_data_dir}/${markleaf_app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${markleaf_data_dir}/icons/${markleaf_app_id}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${markleaf_man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
