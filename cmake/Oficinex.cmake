# Helpers that keep each module's CMakeLists.txt to a couple of lines.

# oficinex_module(<target> [DEPS <targets>...])
# A static library of every .cpp/.h in the calling folder. Headers are included as
# "<folder>/<module>/<file>.h" from the source root (core/text/kwFunc.h).
function(oficinex_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_property(GLOBAL APPEND PROPERTY OFICINEX_MODULES ${target})
endfunction()

# oficinex_link_every_module(<target>)
# Links every module whole, so the screens each one registers (platform/ui/ScreenCatalog.h) are
# in the executable even when nothing else of theirs is called. Modules come before tests in the
# top CMakeLists.txt, so the list is complete here.
function(oficinex_link_every_module target)
  get_property(modules GLOBAL PROPERTY OFICINEX_MODULES)
  set(archives "")
  foreach(module ${modules})
    list(APPEND archives $<TARGET_FILE:${module}>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${modules})
  target_link_options(${target} PRIVATE LINKER:--whole-archive ${archives} LINKER:--no-whole-archive)
endfunction()

# Qt's test library without the folders it defines for QFINDTESTDATA: absolute paths, which no test
# here reads, and which would keep a clone in another folder from hitting the compiler cache.
add_library(oficinex_qt_test INTERFACE)
target_link_libraries(oficinex_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
target_include_directories(oficinex_qt_test SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(oficinex_qt_test INTERFACE QT_TESTLIB_LIB)

# oficinex_tests(<target> [DEPS <targets>...])
# One GoogleTest executable of every .cpp in the calling folder, registered with CTest. Tests find
# the source tree through OFICINEX_SOURCE_DIR in their environment (tests/support/TestDatabase.h).
function(oficinex_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  list(TRANSFORM ARG_DEPS REPLACE "^Qt6::Test$" oficinex_qt_test)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock test_support ${ARG_DEPS})
  # Each executable is one CTest entry: suites share a database fixture and start-up cost.
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OFICINEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()

# oficinex_ecf_simulator(<target> FILE_NAME <file> SOURCES <sources>... [OMIT <entries>...])
# A test simulator of a maker's fiscal-printer library (tests/fiscal/simkit): a shared library that
# exports the entries of its binding list with the kit's recording inside, built with the tests
# only, in a folder of its own under <build>/ecf-simuladores. FILE_NAME is the library's file name
# ("libDarumaFramework.so", "libbemafi32.so.6.1.1.6"); OMIT leaves entries out of the exports, for a
# library that lacks them.
function(oficinex_ecf_simulator target)
  cmake_parse_arguments(ARG "" "FILE_NAME" "SOURCES;OMIT" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ecf_simkit_runtime)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -fno-gnu-unique -Wall -Wextra)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    UNITY_BUILD OFF PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_FILE_NAME} NO_SONAME ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ecf-simuladores/${target})
  if(ARG_OMIT)
    list(JOIN ARG_OMIT "; " omitted)
    set(exports ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
    file(WRITE ${exports} "{ global: *; local: ${omitted}; };\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${exports}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  endif()
endfunction()

# oficinex_use_ecf_simulator(<test target> <simulator target> <macro>)
# The test is built after the simulator and knows its file as the macro: SIM_DARUMA="/.../libDarumaFramework.so".
function(oficinex_use_ecf_simulator test simulator macro)
  add_dependencies(${test} ${simulator})
  target_compile_definitions(${test} PRIVATE ${macro}="$<TARGET_FILE:${simulator}>")
endfunction()
