# SPDX-License-Identifier: MIT
# Installation: the library with its SONAME links, the processor support runtime it
# needs, the public headers (numtext.h and the C++ numtext.hpp), the tool, the manual
# pages, a pkg-config file and a CMake package (find_package(numtext) gives
# numtext::numtext). Internal headers stay out.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(NUMTEXT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/numtext)

# Search paths of the installed binaries, relative to where they lie, so that a moved
# prefix still works: the library finds liborvlc.so.5 beside itself, the tool finds both
# in the library directory.
file(RELATIVE_PATH numtext_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(numtext PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(numtext_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${numtext_bin_to_lib}")
set_target_properties(numtext PROPERTIES EXPORT_NAME numtext)
set_target_properties(orvlc PROPERTIES EXPORT_NAME orvlc)

install(TARGETS numtext EXPORT numtextTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The shared runtime is only ever loaded as libnumtext's dependency: no development
# link. It is in the export set so that linking against the imported numtext::numtext
# can resolve the library's own needs (CMake passes its directory to -rpath-link); in a
# static build, liborvlc.a is what numtext::numtext links after libnumtext.a.
install(TARGETS orvlc EXPORT numtextTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The C header and, beside it, the header-only C++ interface over it.
install(FILES ${PROJECT_SOURCE_DIR}/include/numtext.h ${PROJECT_SOURCE_DIR}/include/numtext.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS numtext_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/numtext.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/man/numtext.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# One manual page per exported name, each a ".so" link to numtext(3), so that
# "man __NCV_double_to_string" opens it. The names come from src/exports.list.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/exports.list numtext_export_lines REGEX "^(dispatched|function) ")
set(numtext_man_links)
foreach(line IN LISTS numtext_export_lines)
  string(REGEX REPLACE "^([a-z]+) +([^ #]+).*" "\\1;\\2" kind_name "${line}")
  list(GET kind_name 0 kind)
  list(GET kind_name 1 name)
  set(names ${name})
  if(kind STREQUAL "dispatched")
    list(APPEND names ${name}.A ${name}.P ${name}_generic ${name}_sse4)
  endif()
  foreach(n IN LISTS names)
    set(link ${PROJECT_BINARY_DIR}/man3/${n}.3)
    file(CONFIGURE OUTPUT ${link} CONTENT ".so man3/numtext.3\n" @ONLY)
    list(APPEND numtext_man_links ${link})
  endforeach()
endforeach()
install(FILES ${numtext_man_links} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

# pkg-config: paths relative to the .pc file's own directory, so the file is right
# wherever the prefix is installed or moved to; absolute only when the user gave
# absolute install directories.
function(numtext_pc_path var dir)
  if(IS_ABSOLUTE "${dir}")
    set(${var} "${dir}" PARENT_SCOPE)
  else()
    set(${var} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(NUMTEXT_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH numtext_pc_up
    ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" numtext_pc_up "${numtext_pc_up}")
  set(NUMTEXT_PC_PREFIX "\${pcfiledir}/${numtext_pc_up}")
endif()
numtext_pc_path(NUMTEXT_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
numtext_pc_path(NUMTEXT_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
# The shared library finds its runtime itself (-rpath-link lets the linker see it); the
# static archive needs liborvlc.a on the line after it, for plain and --static use.
if(NUMTEXT_SHARED)
  set(NUMTEXT_PC_LIBS "-L\${libdir} -lnumtext -Wl,-rpath-link,\${libdir}")
else()
  set(NUMTEXT_PC_LIBS "-L\${libdir} -lnumtext -lorvlc")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/numtext.pc.in ${PROJECT_BINARY_DIR}/numtext.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/numtext.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# CMake package: numtextConfig.cmake, its version file and the exported targets.
install(EXPORT numtextTargets NAMESPACE numtext:: DESTINATION ${NUMTEXT_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/numtextConfig.cmake.in
  ${PROJECT_BINARY_DIR}/numtextConfig.cmake INSTALL_DESTINATION ${NUMTEXT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/numtextConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/numtextConfig.cmake
              ${PROJECT_BINARY_DIR}/numtextConfigVersion.cmake
  DESTINATION ${NUMTEXT_CMAKE_DIR})
