# Helpers that keep each module's CMakeLists.txt to a couple of lines.

# Precompiled headers. Most of a unit's compile time is parsing Qt's headers, so every module
# reuses one precompiled header of the Qt and standard headers most units include, and every test
# program one that adds GoogleTest. Each is made once, without the QT_*_LIB definitions (the
# compiler refuses a precompiled header made with a definition the unit lacks, and accepts one
# made with fewer); no header whose content follows those definitions (QTest) goes in. The
# file-by-file build (UNITY_BUILD=OFF) uses none, so that it still finds a file lacking an include.
option(OFICINEX_PCH "Share precompiled Qt headers among the modules and among the tests" ${CMAKE_UNITY_BUILD})
set(OFICINEX_PCH_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QFile> <QHash> <QList> <QObject> <QRegularExpression>
  <QString> <QStringList> <QVariant>
  <QColor> <QFont> <QKeyEvent> <QPainter>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel>
  <QLineEdit> <QPlainTextEdit> <QPushButton> <QRadioButton> <QTableView> <QToolButton> <QVBoxLayout> <QWidget>)

# oficinex_pch_target(<target> DEFINITIONS <definitions>... HEADERS <headers>...): an object library
# that only makes the precompiled header.
function(oficinex_pch_target target)
  cmake_parse_arguments(ARG "" "" "DEFINITIONS;HEADERS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/${target}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled header's own unit.\n")
  endif()
  add_library(${target} OBJECT ${source})
  foreach(qt Core Gui Widgets)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::${qt},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  # The same switches as the units that reuse it: position-independent, Qt's assertions as theirs.
  target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG> ${ARG_DEFINITIONS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF UNITY_BUILD OFF)
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

# oficinex_use_pch(<target> <pch target>): the target's units start from that precompiled header.
# Loading it costs a unit about two seconds, so the unit of Qt's generated code goes without it when
# no header of the target declares a Qt class (the unit is then empty).
function(oficinex_use_pch target pch)
  if(NOT OFICINEX_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.h$")
  set(declares_qt_classes FALSE)
  foreach(header ${sources})
    file(STRINGS ${header} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(found)
      set(declares_qt_classes TRUE)
      break()
    endif()
  endforeach()
  if(NOT declares_qt_classes)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# The tests' own code is optimised less than the program's (-O1 outside Debug builds): it
# compiles a fifth faster, and the code under test keeps the program's switches.
set(OFICINEX_TEST_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-O1>)

if(OFICINEX_PCH)
  oficinex_pch_target(oficinex_pch HEADERS ${OFICINEX_PCH_HEADERS})
  # GoogleTest's own definition, which every test unit has too.
  oficinex_pch_target(oficinex_test_pch DEFINITIONS GTEST_HAS_PTHREAD=1
    HEADERS ${OFICINEX_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_options(oficinex_test_pch PRIVATE ${OFICINEX_TEST_OPTIONS})
endif()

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
  oficinex_use_pch(${target} oficinex_pch)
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

# oficinex_tests(<target> [SHARDS <n>] [DEPS <targets>...])
# One GoogleTest executable of every .cpp in the calling folder, registered with CTest. Tests find
# the source tree through OFICINEX_SOURCE_DIR in their environment (tests/support/TestDatabase.h).
# A program that runs long on two cores runs as <n> CTest entries, <target>.<i>of<n>, each running
# every n-th test (GoogleTest's sharding), so that the suite spreads over the cores it has instead
# of waiting on one program; those entries start first.
function(oficinex_tests target)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  list(TRANSFORM ARG_DEPS REPLACE "^Qt6::Test$" oficinex_qt_test)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock test_support ${ARG_DEPS})
  target_compile_options(${target} PRIVATE ${OFICINEX_TEST_OPTIONS})
  oficinex_use_pch(${target} oficinex_test_pch)
  set(environment "QT_QPA_PLATFORM=offscreen;OFICINEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # Suites of one executable share a database template and start-up cost.
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS_EQUAL 1)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    set(name ${target}.${shard}of${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 600 COST 1000)
  endforeach()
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
    UNITY_BUILD OFF AUTOMOC OFF PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_FILE_NAME} NO_SONAME ON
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
