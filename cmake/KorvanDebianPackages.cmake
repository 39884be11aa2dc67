# make package: one Debian package per install component (see
# KorvanInstall.cmake), each with its copyright file and changelog and the
# dependencies that dpkg-shlibdeps computes, and:
#   korvan          the programs (they link no shared library of Korvan's)
#   libkorvan1      the shared library, named after its SONAME libkorvan.so.1
#   libkorvan-dev   depends on libkorvan1 of the same version
#   python3-korvan  the extension is built for one Python version: depends on
#                   that version, NumPy and Matplotlib
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${korvan_components})
set(CPACK_PACKAGE_NAME korvan)
set(CPACK_PACKAGE_VENDOR "Korvan developers")
set(CPACK_PACKAGE_CONTACT "Korvan developers <korvan-developers@example.org>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(korvan_about
    "Korvan computes by linear elastic layered theory the stresses, strains and
displacements that circular wheel loads cause in a pavement of five layers
(asphalt, base, subbase, subgrade over a semi-infinite layer), with bonded,
partially slipping or fully slipping interfaces.")

# CPack puts the summary first and a blank before each line of the rest.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME korvan)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "stresses, strains and deflections in five-layer pavements
${korvan_about}

This package holds the programs korvan (the analysis, with a paged report
and CSV and JSON results), korvan-prep (builds problem data files by
question and answer, with aircraft gear loads from ACDATA) and
korvan-backcalc (layer moduli from deflectometer basins), their manual
and examples.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libkorvan1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
    "layered pavement analysis library - shared library
${korvan_about}

This package holds the shared library libkorvan.")
# The shared library's cache is refreshed by the ldconfig trigger, and the
# packages built against it depend on it through its shlibs file.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# (CPack 3.25 reads this for every component: only libkorvan1 holds a library
# with a SONAME.)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkorvan-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libkorvan1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "layered pavement analysis library - development files
${korvan_about}

This package holds the C++ headers of libkorvan, its CMake package
(find_package(Korvan)), the static library and the library's example.")

if(korvan_python_built)
  execute_process(COMMAND ${KORVAN_PYTHON_EXECUTABLE} -c
                          "import sys; print('%d.%d' % sys.version_info[:2])"
                  OUTPUT_VARIABLE korvan_python_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "." ";" korvan_python_parts ${korvan_python_version})
  list(GET korvan_python_parts 0 korvan_python_major)
  list(GET korvan_python_parts 1 korvan_python_minor)
  math(EXPR korvan_python_next "${korvan_python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-korvan)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${korvan_python_version}), python3 (<< ${korvan_python_major}.${korvan_python_next}), python3-numpy, python3-matplotlib")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "layered pavement analysis from Python
${korvan_about}

This package holds the Python package korvan (results as NumPy arrays, data
files, figures with Matplotlib, batches on a Dask cluster) and the command
korvan-plot.")
endif()
include(CPack)
