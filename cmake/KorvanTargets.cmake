# One library per source folder: every .cpp of the folder except main.cpp.
# A folder that has only headers yet gives an interface library.
function(korvan_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  # The modes' vocabulary is that of the public headers (korvan/integration_modes.hpp).
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  if(ARG_DEPENDS)
    target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
  endif()
endfunction()

# One GoogleTest executable per test folder: every *_test.cpp of the folder.
# KORVAN_SOURCE_DIR and KORVAN_TEST_DATA_DIR point the tests at their fixtures.
function(korvan_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KORVAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVAN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KORVAN_BINARY="$<TARGET_FILE:korvan>"
    KORVAN_PREP_BINARY="$<TARGET_FILE:korvan-prep>")
  add_dependencies(${name} korvan korvan-prep)
  # The names are the GoogleTest names: without the parameter values, which
  # CTest would pad every line of its output to.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# The Python package's modules copied into DIR whenever they change, by the
# target NAME: beside the extension in the build folder's package, and
# beside the tests' own build of it.
function(korvan_copy_python_modules name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/korvan/*.py)
  set(copied)
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} NAME)
    add_custom_command(OUTPUT ${dir}/${file}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${dir}/${file}
                       DEPENDS ${source} VERBATIM)
    list(APPEND copied ${dir}/${file})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${copied})
endfunction()
