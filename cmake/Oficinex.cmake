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
