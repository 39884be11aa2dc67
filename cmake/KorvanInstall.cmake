# What `cmake --install` installs, in the GNUInstallDirs folders under the
# prefix, and the Debian package that `cpack` (make package) builds of it.
# Nothing holds an absolute path: the installed tree may be moved.
#
#   bin/                     korvan, korvan-prep
#   lib/                     libkorvan.so.1.0.0 (SONAME libkorvan.so.1), libkorvan.a
#   include/korvan/          the public headers
#   lib/cmake/Korvan/        find_package(Korvan 1.0): Korvan::korvan, Korvan::korvan_static
#   share/man/man1/          korvan.1, korvan-prep.1
#   share/doc/korvan/        README.md, the manual, the examples with ACDATA and examples/api
# and, when the Python package is built (python/CMakeLists.txt):
#   lib/python3.X/dist-packages/korvan/   (lib/python3/dist-packages/ for /usr)
#   bin/korvan-plot, share/man/man1/korvan-plot.1, share/doc/korvan/examples/python/

include(CMakePackageConfigHelpers)

# Everything that is installed, for `make install` to build first.
add_custom_target(korvan_installed)
add_dependencies(korvan_installed korvan korvan-prep korvan_library korvan_library_static)
if(korvan_python_built)
  add_dependencies(korvan_installed korvan_python)
endif()

option(KORVAN_DEBIAN_PACKAGE
       "Install as the Debian package wants it: man pages and changelog compressed" OFF)

install(TARGETS korvan korvan-prep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS korvan_library korvan_library_static EXPORT KorvanTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
file(GLOB korvan_public_headers ${PROJECT_SOURCE_DIR}/include/korvan/*.hpp)
install(FILES ${korvan_public_headers} ${PROJECT_BINARY_DIR}/generated/include/korvan/version.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvan)

set(korvan_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Korvan)
install(EXPORT KorvanTargets NAMESPACE Korvan:: DESTINATION ${korvan_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KorvanConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/KorvanConfig.cmake
                              INSTALL_DESTINATION ${korvan_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KorvanConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KorvanConfig.cmake ${PROJECT_BINARY_DIR}/KorvanConfigVersion.cmake
        DESTINATION ${korvan_cmake_dir})

set(korvan_man_pages ${PROJECT_SOURCE_DIR}/docs/man/korvan.1 ${PROJECT_SOURCE_DIR}/docs/man/korvan-prep.1)
if(KORVAN_DEBIAN_PACKAGE)
  # Debian keeps man pages and changelogs compressed, without a time stamp.
  set(compressed)
  foreach(page IN LISTS korvan_man_pages)
    get_filename_component(name ${page} NAME)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${name}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND gzip -9n -c ${page} > ${PROJECT_BINARY_DIR}/man/${name}.gz
                       DEPENDS ${page} VERBATIM)
    list(APPEND compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  endforeach()
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/changelog.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                     COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                             > ${PROJECT_BINARY_DIR}/man/changelog.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(korvan_compressed_docs ALL DEPENDS ${compressed}
                                                      ${PROJECT_BINARY_DIR}/man/changelog.gz)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/man/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${korvan_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB korvan_manual ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${korvan_manual} DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual)
file(GLOB korvan_manual_images ${PROJECT_SOURCE_DIR}/docs/images/*.png)
install(FILES ${korvan_manual_images} DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual/images)
file(GLOB korvan_example_files ${PROJECT_SOURCE_DIR}/examples/*.dat)
install(FILES ${korvan_example_files} ${PROJECT_SOURCE_DIR}/examples/ACDATA
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/api/CMakeLists.txt
              ${PROJECT_SOURCE_DIR}/examples/api/asphalt_thickness.cpp
              ${PROJECT_SOURCE_DIR}/examples/api/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/api)

# make package: one Debian package of everything above.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VENDOR "Korvan developers")
set(CPACK_PACKAGE_CONTACT "Korvan developers <korvan-developers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "stresses, strains and deflections in five-layer pavements")
# CPack puts the summary first and a blank before each line of this.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Korvan computes by linear elastic layered theory the stresses, strains and
displacements that circular wheel loads cause in a pavement of five layers
(asphalt, base, subbase, subgrade over a semi-infinite layer), with bonded,
partially slipping or fully slipping interfaces.

The package holds the programs korvan (the analysis, with a paged report
and CSV and JSON results) and korvan-prep (builds problem data files by
question and answer, with aircraft gear loads from ACDATA), and the library
libkorvan with its C++ headers and CMake package.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The shared library's cache is refreshed by the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
include(CPack)
