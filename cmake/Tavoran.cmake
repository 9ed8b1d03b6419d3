# tavoran_library(<target> [DEPENDS <targets...>])
# A static library of every .cpp/.h in the calling folder (not its subfolders).
function(tavoran_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  tavoran_moc_in_batches(${target})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# tavoran_module(<target> DEPENDS <targets...>)
# A module of every .cpp/.h in the calling folder, loaded at run time with
# QPluginLoader. It links only what DEPENDS names (Qt's libraries): a copy of
# one of our static libraries in it would have state of its own.
function(tavoran_module target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} MODULE ${sources})
  tavoran_moc_in_batches(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
endfunction()

# tavoran_test(<name> SOURCES <files...> DEPENDS <targets...> [LABELS <labels...>] [TIMEOUT <seconds>]
#              [PROCESSORS <n>] [ON_DISPLAY])
# One GoogleTest executable; CTest knows each of its cases as "<name>.<Suite>.<Case>",
# found when CTest starts, and runs each in a process of its own. PROCESSORS is what
# one case takes of `ctest -j` (cases that start a chat server or a web engine take more).
# The cases run offscreen, or with ON_DISPLAY each on an X display of its own (Xvfb).
function(tavoran_test name)
  cmake_parse_arguments(ARG "ON_DISPLAY" "TIMEOUT;PROCESSORS" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tavoran_moc_in_batches(${name})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPENDS})
  # Its functions' names, for the call stack that a crash writes.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  set(platform offscreen)
  if(ARG_ON_DISPLAY)
    # Listed and run on an X display of their own.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/on-display)
    set(platform xcb)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." TEST_LIST ${name}_cases
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
  # The cases' properties are set once CTest has found them: gtest_discover_tests
  # would split list values such as the environment.
  set(shots ${CMAKE_BINARY_DIR}/shots)
  set(properties ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(CONFIGURE OUTPUT ${properties} @ONLY CONTENT [[
if(@name@_cases)
  set_tests_properties(${@name@_cases} PROPERTIES TIMEOUT @ARG_TIMEOUT@ PROCESSORS @ARG_PROCESSORS@
    ENVIRONMENT "QT_QPA_PLATFORM=@platform@;TAVORAN_SHOTS=@shots@" LABELS "@ARG_LABELS@")
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
endfunction()

# tavoran_moc_in_batches(<target>)
# In a unity build, runs moc on the target's headers that declare Qt objects and
# compiles each output in the batch of its class's .cpp, instead of in a
# mocs_compilation.cpp of its own that parses every header again. A header that
# gains Q_OBJECT after configuring is left to AUTOMOC until the next configure.
function(tavoran_moc_in_batches target)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  get_target_property(listed ${target} SOURCES)
  set(sources)
  foreach(source IN LISTS listed)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND sources ${source})
  endforeach()
  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(ordered)
  set(wrapped)
  foreach(source IN LISTS sources)
    list(APPEND ordered ${source})
    # A class's moc output follows its .cpp, or its header when it has no .cpp.
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(stem ${source} NAME_WLE)
    set(header ${folder}/${stem}.h)
    if(source MATCHES "\\.h$" AND ${folder}/${stem}.cpp IN_LIST sources)
      continue()
    endif()
    if(NOT EXISTS ${header} OR header IN_LIST wrapped)
      continue()
    endif()
    file(STRINGS ${header} declares REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(NOT declares)
      continue()
    endif()
    # Not named moc_*.cpp: AUTOMOC would claim an include of that name in a batch.
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc/${stem}.moc.cpp)
    add_custom_command(OUTPUT ${output}
      COMMAND Qt6::moc "$<$<BOOL:${defines}>:-D$<JOIN:${defines},;-D>>"
        "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
        --include ${TAVORAN_MOC_PREDEFS} -o ${output} ${header}
      DEPENDS ${header} Qt6::moc
      COMMENT "Running moc on ${stem}.h"
      COMMAND_EXPAND_LISTS VERBATIM)
    set_source_files_properties(${header} ${output} PROPERTIES SKIP_AUTOMOC ON)
    list(APPEND ordered ${output})
    list(APPEND wrapped ${header})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered})
endfunction()

# The compiler's predefined macros, which moc needs to read the headers as the
# compiler does (AUTOMOC passes the same).
if(CMAKE_UNITY_BUILD)
  set(TAVORAN_MOC_PREDEFS ${CMAKE_BINARY_DIR}/moc_predefs.h)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=gnu++20 -dM -E -x c++ /dev/null
    OUTPUT_FILE ${TAVORAN_MOC_PREDEFS} COMMAND_ERROR_IS_FATAL ANY)
endif()
