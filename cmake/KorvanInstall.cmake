# What `cmake --install` installs, in the GNUInstallDirs folders under the
# prefix, and the Debian packages that `cpack` (make package) builds of it,
# one per install component. Nothing holds an absolute path: the installed
# tree may be moved.
#
#   bin/                     korvan, korvan-prep, korvan-backcalc
#   lib/                     libkorvan.so.1.0.0 (SONAME libkorvan.so.1), libkorvan.a
#   include/korvan/          the public headers
#   lib/cmake/Korvan/        find_package(Korvan 1.0): Korvan::korvan, Korvan::korvan_static
#   share/man/man1/          korvan.1, korvan-prep.1, korvan-backcalc.1
#   share/doc/korvan/        README.md, the manual, the examples with ACDATA and examples/api
# and, when the Python package is built (python/CMakeLists.txt):
#   lib/python3.X/dist-packages/korvan/   (lib/python3/dist-packages/ for /usr)
#   lib/python3.X/dist-packages/korvan-1.0.0.dist-info/   its metadata
#   bin/korvan-plot, share/man/man1/korvan-plot.1, share/doc/korvan/examples/python/
#
# component    Debian package   what
#   programs     korvan           the programs, their man pages, the manual, the examples
#   library      libkorvan1       the shared library
#   development  libkorvan-dev    the headers, the CMake package, the static library and
#                                 the link libkorvan.so
#   python       python3-korvan   the Python package and korvan-plot with its man page
# python/CMakeLists.txt installs into the component python (the default
# component of that folder, set where it is added).

include(CMakePackageConfigHelpers)

# Everything that is installed, for `make install` to build first.
add_custom_target(korvan_installed)
add_dependencies(korvan_installed korvan korvan-prep korvan-backcalc korvan_library korvan_library_static)
if(korvan_python_built)
  add_dependencies(korvan_installed korvan_python)
endif()

option(KORVAN_DEBIAN_PACKAGE
       "Install as the Debian packages want it: man pages and changelogs compressed, a copyright file each"
       OFF)

install(TARGETS korvan korvan-prep korvan-backcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(TARGETS korvan_library korvan_library_static EXPORT KorvanTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
file(GLOB korvan_public_headers ${PROJECT_SOURCE_DIR}/include/korvan/*.hpp)
install(FILES ${korvan_public_headers} ${PROJECT_BINARY_DIR}/generated/include/korvan/version.hpp
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvan COMPONENT development)

set(korvan_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Korvan)
install(EXPORT KorvanTargets NAMESPACE Korvan:: DESTINATION ${korvan_cmake_dir} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KorvanConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/KorvanConfig.cmake
                              INSTALL_DESTINATION ${korvan_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KorvanConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KorvanConfig.cmake ${PROJECT_BINARY_DIR}/KorvanConfigVersion.cmake
        DESTINATION ${korvan_cmake_dir} COMPONENT development)

# The man pages of each component.
set(korvan_man_pages_programs ${PROJECT_SOURCE_DIR}/docs/man/korvan.1
                              ${PROJECT_SOURCE_DIR}/docs/man/korvan-prep.1
                              ${PROJECT_SOURCE_DIR}/docs/man/korvan-backcalc.1)
set(korvan_man_pages_python ${PROJECT_SOURCE_DIR}/docs/man/korvan-plot.1
                            ${PROJECT_SOURCE_DIR}/docs/man/korvan-design.1)
set(korvan_components programs library development)
if(korvan_python_built)
  list(APPEND korvan_components python)
endif()
# The Debian package of each component.
set(korvan_package_programs korvan)
set(korvan_package_library libkorvan1)
set(korvan_package_development libkorvan-dev)
set(korvan_package_python python3-korvan)

if(KORVAN_DEBIAN_PACKAGE)
  # Debian keeps man pages and changelogs compressed, without a time stamp,
  # and every package has its copyright file and changelog under
  # share/doc/PACKAGE.
  set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
  function(korvan_compressed source name result)
    add_custom_command(OUTPUT ${compressed_dir}/${name}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
                       COMMAND gzip -9n -c ${source} > ${compressed_dir}/${name}.gz
                       DEPENDS ${source} VERBATIM)
    set(${result} ${compressed_dir}/${name}.gz PARENT_SCOPE)
  endfunction()
  korvan_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog changelog changelog)
  set(all_compressed ${changelog})
  foreach(component IN LISTS korvan_components)
    foreach(page IN LISTS korvan_man_pages_${component})
      get_filename_component(name ${page} NAME)
      korvan_compressed(${page} ${name} page_gz)
      list(APPEND all_compressed ${page_gz})
      install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    endforeach()
    install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/packaging/copyright
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${korvan_package_${component}}
            COMPONENT ${component})
  endforeach()
  add_custom_target(korvan_compressed_docs ALL DEPENDS ${all_compressed})
else()
  foreach(component IN LISTS korvan_components)
    install(FILES ${korvan_man_pages_${component}} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT ${component})
  endforeach()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
# A Debian package states the licence in its copyright file instead.
if(NOT KORVAN_DEBIAN_PACKAGE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)
endif()
file(GLOB korvan_manual ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.schema.json)
install(FILES ${korvan_manual} DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual COMPONENT programs)
file(GLOB korvan_manual_images ${PROJECT_SOURCE_DIR}/docs/images/*.png)
install(FILES ${korvan_manual_images} DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual/images
        COMPONENT programs)
file(GLOB korvan_example_files ${PROJECT_SOURCE_DIR}/examples/*.dat ${PROJECT_SOURCE_DIR}/examples/*.json
     ${PROJECT_SOURCE_DIR}/examples/*.csv)
install(FILES ${korvan_example_files} ${PROJECT_SOURCE_DIR}/examples/ACDATA
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/examples/api/CMakeLists.txt
              ${PROJECT_SOURCE_DIR}/examples/api/asphalt_thickness.cpp
              ${PROJECT_SOURCE_DIR}/examples/api/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/api COMPONENT development)

if(korvan_python_built)
  install(FILES ${PROJECT_SOURCE_DIR}/examples/python/asphalt_thickness.py
                ${PROJECT_SOURCE_DIR}/examples/python/backcalculation.py
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/python COMPONENT python)
  # The package's metadata (importlib.metadata), in the build folder's
  # python/ as in the installed tree.
  set(korvan_dist_info korvan-${PROJECT_VERSION}.dist-info)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/python-METADATA.in
                 ${PROJECT_BINARY_DIR}/python/${korvan_dist_info}/METADATA @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/python/${korvan_dist_info}/METADATA
          DESTINATION ${KORVAN_PYTHON_INSTALL_DIR}/${korvan_dist_info} COMPONENT python)
endif()

include(cmake/KorvanDebianPackages.cmake)
