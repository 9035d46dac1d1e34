# Project-wide compile settings and the helpers every module uses.

set(VP_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

if(VP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# vp_add_library(<target> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# A static library whose headers are reached from src/ (or from the module's own root for server/tools).
function(vp_add_library target)
  cmake_parse_arguments(ARG "" "INCLUDE_ROOT" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/src)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${ARG_INCLUDE_ROOT})
  target_compile_options(${target} PRIVATE ${VP_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# vp_add_executable(<target> SOURCES <files...> [LIBS <targets...>])
function(vp_add_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${VP_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# vp_add_test(<name> LABEL unit|integration|visual SOURCES <files...> [LIBS <targets...>])
# One GoogleTest program; its cases are registered with CTest under the label.
function(vp_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VP_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VP_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Every test may hold the guard of the process-wide state (tests/support); unused, it adds nothing.
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vp_test_process_state GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# vp_add_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
function(vp_add_benchmark name)
  if(NOT VP_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VP_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    VP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VP_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# The application folder: the program, its connection file, string tables, asset library and the
# generated art, laid out as the game looks them up relative to its own folder.
set(VP_APP_DIR ${PROJECT_BINARY_DIR}/app)
add_compile_definitions(VP_APP_DIR="${VP_APP_DIR}")
