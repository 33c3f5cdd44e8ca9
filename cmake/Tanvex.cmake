# Helpers that every code folder uses: one library per folder, tests beside it.
#
#   tanvex_library(<name> SOURCES <files...> [DEPS <targets...>])
#   tanvex_test(<name> SOURCES <files...> [DEPS <targets...>] [GUI])
#   tanvex_benchmark(<name> SOURCES <files...> [DEPS <targets...>])
#
# Headers are included from the repository root: #include "common/core/coroutines/Task.h".

set(TANVEX_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(TANVEX_LLD NAMES ld.lld-19 ld.lld)
  if(TANVEX_LLD)
    add_link_options("--ld-path=${TANVEX_LLD}")
    # Relative relocations packed (glibc 2.36 reads them): the program's table of them is read
    # whole at every start and stays resident. The start-up, hot and cold code each in a run of
    # its own, so that the static initialisers of every file do not touch pages all over the code.
    add_link_options("LINKER:-z,pack-relative-relocs" "LINKER:-z,keep-text-section-prefix")
  endif()
endif()
if(TANVEX_SANITIZE)
  set(TANVEX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${TANVEX_SANITIZER_FLAGS})
  add_link_options(${TANVEX_SANITIZER_FLAGS})
  # Line tables are all the sanitizers' reports and a debugger's backtrace need; full debug
  # information makes every test executable of the tree hundreds of megabytes.
  string(REPLACE "-g" "-gline-tables-only" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  # The sanitizers' globals give every test executable tens of megabytes of relative relocations
  # and line tables: packed (for every build, above) and compressed they take a third less disk
  # and link faster.
  if(TANVEX_LLD)
    add_link_options("LINKER:--compress-debug-sections=zlib")
  endif()
endif()

# moc (Qt 6.4) cannot parse these C++20 headers of libstdc++ and needs nothing from them: their
# include guards are defined for moc only, so a QObject header may include the coroutine kit.
set(CMAKE_AUTOMOC_MOC_OPTIONS -D_GLIBCXX_CONCEPTS -D_COMPARE -D_GLIBCXX_COROUTINE -D_GLIBCXX_RANGES -D_GLIBCXX_NUMBERS)

function(_tanvex_common target)
  target_compile_options(${target} PRIVATE ${TANVEX_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# Precompiled headers: the system headers of cmake/precompiled/ are compiled once per build, in a
# carrier target of their own, and every library, test and QML module reads them from there
# instead of parsing them again in each of its files (about half of a file's compile time).
# A precompiled header only serves a compile with the same options, so the carriers take the
# options every target here has (the sanitizers, the warnings, QT_NO_KEYWORDS, position-
# independent code) but no QT_<MODULE>_LIB definition of a module a target may not link: only
# those modules' include folders.
option(TANVEX_PRECOMPILED_HEADERS "Compile the common system headers once per build" ON)
function(_tanvex_precompiled_carrier name header)
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The carrier of the precompiled headers ${header}.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARGN})
  foreach(module Network Gui Qml QmlIntegration QmlModels Quick)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  _tanvex_common(${name})
  # No time stamps in the precompiled header, so that the compiler cache can use it.
  target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/${header})
endfunction()
if(TANVEX_PRECOMPILED_HEADERS)
  # The compiler cache takes a precompiled header only when told that it may.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    find_program(TANVEX_ENV env REQUIRED)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${TANVEX_ENV} CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  _tanvex_precompiled_carrier(tanvex_precompiled Library.h)
  if(TANVEX_BUILD_TESTS)
    _tanvex_precompiled_carrier(tanvex_precompiled_test Test.h GTest::gtest GTest::gmock)
  endif()
endif()
# Makes `target` read the precompiled headers of `carrier` (tanvex_precompiled or
# tanvex_precompiled_test).
function(tanvex_use_precompiled target carrier)
  if(TARGET ${carrier})
    target_precompile_headers(${target} REUSE_FROM ${carrier})
  endif()
endfunction()

function(tanvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  _tanvex_common(${name})
  tanvex_use_precompiled(${name} tanvex_precompiled)
endfunction()

# The help windows' request filter is a module that the program loads from the folder of its
# executable (platform/webwindow/HelpRequestFilter.h): an executable that opens help windows gets a
# copy beside it (one per folder), made again whenever the module changes.
#   tanvex_help_window_files(<executable>)
function(tanvex_help_window_files target)
  set(module tanvex_platform_webwindow_requests)
  file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(MAKE_C_IDENTIFIER "tanvex_help_window_files_${folder}" files)
  if(NOT TARGET ${files})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_SHARED_MODULE_PREFIX}${module}${CMAKE_SHARED_MODULE_SUFFIX})
    add_custom_command(
      OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy}
      DEPENDS ${module}
      VERBATIM)
    add_custom_target(${files} DEPENDS ${copy})
  endif()
  add_dependencies(${target} ${files})
endfunction()

# Debian's Python, which has the packages the bootstrap installs (python3-cryptography).
find_program(TANVEX_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

function(tanvex_test name)
  if(NOT TANVEX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main tanvex_test_main_gui)
  else()
    set(main tanvex_test_main)
  endif()
  # Every test has the coroutine kit's test drivers (virtual time, event-loop drivers).
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${main} tanvex_core_coroutines_testing GTest::gtest GTest::gmock)
  _tanvex_common(${name})
  tanvex_use_precompiled(${name} tanvex_precompiled_test)
  # The test main sets the environment and the sanitizer options (tests/support/TestMain.cpp).
  # The tests are listed right after the link, in parallel with the rest of the build; a listing
  # that fails fails the build, where a listing at the start of ctest would run one executable
  # after the other and, when one failed, leave an empty list behind that later runs trust.
  gtest_discover_tests(${name}
    DISCOVERY_MODE POST_BUILD
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# For tests that do not start in the test main (a script, a tool): the environment the test main
# gives each test process (tests/support/TestMain.cpp), in one folder of the build for them all.
# The user's folders there, no runtime folder, a tunnel helper's socket where nothing listens, and
# neither a session nor a system bus.
#   tanvex_isolate_tests(<test>...)
function(tanvex_isolate_tests)
  set(home ${PROJECT_BINARY_DIR}/test-output/scripts/home)
  file(MAKE_DIRECTORY ${home})
  set(nothing ${PROJECT_BINARY_DIR}/test-output/scripts/nothing-here)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION
    "HOME=set:${home};XDG_CONFIG_HOME=set:${home}/.config;XDG_DATA_HOME=set:${home}/.local/share;\
XDG_CACHE_HOME=set:${home}/.cache;XDG_STATE_HOME=set:${home}/.local/state;XDG_RUNTIME_DIR=unset:;\
TANVEX_HELPER_SOCKET=set:${nothing}/tunnel.sock;DBUS_SESSION_BUS_ADDRESS=set:unix:path=${nothing}/session-bus;\
DBUS_SYSTEM_BUS_ADDRESS=set:unix:path=${nothing}/system-bus")
endfunction()

function(tanvex_benchmark name)
  if(NOT TANVEX_BUILD_BENCHMARKS)
    return()
  endif()
  # NO_QT: the benchmark links no Qt, so it cannot read the precompiled headers (Qt's among them).
  cmake_parse_arguments(ARG "NO_QT" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  _tanvex_common(${name})
  if(NOT ARG_NO_QT)
    tanvex_use_precompiled(${name} tanvex_precompiled)
  endif()
  set_property(GLOBAL APPEND PROPERTY TANVEX_BENCHMARKS ${name})
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt (so new folders need no edit here).
macro(tanvex_add_subdirectories)
  file(GLOB _tanvex_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _tanvex_children)
  foreach(_child IN LISTS _tanvex_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt
       AND NOT _child STREQUAL "tests" AND NOT _child STREQUAL "bench")
      add_subdirectory(${_child})
    endif()
  endforeach()
  if(TANVEX_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
  if(TANVEX_BUILD_BENCHMARKS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/CMakeLists.txt)
    add_subdirectory(bench)
  endif()
endmacro()

# Compiles a resource collection that a build step writes (`qrc`, with the files it lists, all made
# by that step) into a C++ source; the source's path goes into `out`. Unlike qt_add_resources,
# which reads a collection it finds at configure time and leaves a copy beside it that the step's
# next run removes, nothing here depends on when CMake last ran: an unchanged tree builds nothing.
function(tanvex_compile_generated_resources out qrc)
  get_filename_component(_name ${qrc} NAME_WE)
  set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${_name}.cpp)
  add_custom_command(
    OUTPUT ${_cpp}
    COMMAND Qt6::rcc --name ${_name} --output ${_cpp} ${qrc}
    DEPENDS ${qrc} Qt6::rcc
    COMMENT "Compiling the resource collection ${_name}"
    VERBATIM)
  set(${out} ${_cpp} PARENT_SCOPE)
endfunction()
