# Packages found by CMake. When one is missing the configuration stops with
# a message that names the Debian packages lacking for the purpose, as the
# set-up step (setup/ensure-packages, list in setup/packages) finds them.

# The sentence that tells how to get what PURPOSE lacks.
function(korvan_missing_packages_hint purpose result)
  execute_process(
    COMMAND bash ${PROJECT_SOURCE_DIR}/setup/ensure-packages --check ${purpose}
    OUTPUT_VARIABLE missing OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" " " missing "${missing}")
  if(missing)
    set(hint "Debian packages missing for ${purpose}: ${missing}. As root, "
             "\"setup/ensure-packages ${purpose}\" installs them (make run, make test and "
             "make fuzz run it first), or: apt-get install ${missing}")
  else()
    set(hint "The Debian packages for ${purpose} (setup/packages) are installed. For a "
             "package from elsewhere, point CMAKE_PREFIX_PATH at it.")
  endif()
  string(CONCAT hint ${hint})
  set(${result} "${hint}" PARENT_SCOPE)
endfunction()

# find_package(NAME) for PURPOSE, stopping with the hint when it fails. The
# imported targets are seen in the calling folder and below.
macro(korvan_require_package name purpose what)
  find_package(${name} QUIET)
  if(NOT ${name}_FOUND)
    korvan_missing_packages_hint(${purpose} korvan_hint)
    message(FATAL_ERROR "${what} (CMake package ${name}) was not found. ${korvan_hint}")
  endif()
endmacro()

# The headers HEADERS... that the sources include from a package found
# above, each looked for in the package's INCLUDE_DIRS: a package that lacks
# one (another version, a partial install) stops the configuration with the
# hint instead of the compiler with "No such file or directory".
function(korvan_require_headers purpose what)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS;HEADERS" ${ARGN})
  foreach(header IN LISTS ARG_HEADERS)
    string(MAKE_C_IDENTIFIER "KORVAN_HEADER_${header}" found)
    find_path(${found} ${header} HINTS ${ARG_INCLUDE_DIRS})
    mark_as_advanced(${found})
    if(NOT ${found})
      korvan_missing_packages_hint(${purpose} korvan_hint)
      message(FATAL_ERROR "${what}: the header ${header} was not found. ${korvan_hint}")
    endif()
  endforeach()
endfunction()
