# Compiler cache and settings, dependencies and nanobind, shared by the package build and
# the native test build.
# A launcher given at configure time takes precedence. ccache may reuse
# results of units that include a precompiled header only when told to
# ignore the header's time macros.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
endif()

# GCC collects its garbage once its heap passes 128 MB, and our template-heavy
# units pass that many times over: the collections take about 6 % of their
# compile time. From 512 MB on they cost next to nothing, for about 10 % more
# memory per unit (under 1 GB for the largest); the objects are the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-heapsize=524288)
endif()

find_package(Python 3.11 REQUIRED COMPONENTS Interpreter Development.Module
             OPTIONAL_COMPONENTS Development.SABIModule)
execute_process(
  COMMAND ${Python_EXECUTABLE} -m nanobind --cmake_dir
  OUTPUT_STRIP_TRAILING_WHITESPACE OUTPUT_VARIABLE nanobind_ROOT)
# The nanobind release that pyproject.toml pins, and no other: a build
# against another fails here rather than in the calls into its internals.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/pyproject.toml)
file(STRINGS ${PROJECT_SOURCE_DIR}/pyproject.toml nanobind_pin REGEX "\"nanobind==[0-9.]+\"")
string(REGEX MATCH "nanobind==([0-9.]+)" nanobind_pin "${nanobind_pin}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "pyproject.toml pins no nanobind release (\"nanobind==X.Y.Z\").")
endif()
find_package(nanobind ${CMAKE_MATCH_1} EXACT CONFIG REQUIRED)

find_package(Boost 1.81.0 EXACT REQUIRED CONFIG COMPONENTS json)
find_package(fmt REQUIRED)
find_package(TBB REQUIRED)

# The stable ABI that every extension of ours targets (the wheel's py-api).
set(VUREVOZ_STABLE_ABI 3.11)
set(VUREVOZ_LIMITED_API 0x030B0000)

# One split-mode extension module served by the shared nanobind_backend
# runtime. No NB_DOMAIN: every module of the package lives in the default
# domain, so a class registered by one is found by the others. Binding code
# is compiled for size, as nanobind's own runtime is; the native code it
# calls lives in libraries compiled for speed.
# GCC optimising for size takes the optional edge that Boost's depth-first
# search default-constructs for uninitialised; binding code is built without
# that warning.
function(vurevoz_add_extension target)
  nanobind_add_module(${target} BACKEND_MODULE nanobind_backend STABLE_ABI_VERSION ${VUREVOZ_STABLE_ABI} ${ARGN})
  target_link_libraries(${target} PRIVATE vurevoz_warnings vurevoz_python)
  target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  # Every extension defines the same export macro (read by no code), so that
  # one extension's precompiled header can serve another's units: GCC
  # refuses a header made with a different macro defined.
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL VUREVOZ_EXTENSION_EXPORTS)
endfunction()

# A static library of binding code that several extensions link, compiled as
# their own binding units are: split mode against the same backend and stable
# ABI, hidden visibility, optimised for size. The runtime's entry table it
# calls through is the one of the extension it is linked into.
function(vurevoz_add_binding_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} SYSTEM PRIVATE ${Python_INCLUDE_DIRS} ${NB_DIR}/include)
  target_compile_definitions(${target} PRIVATE NB_BACKEND_MODULE=nanobind_backend NB_BACKEND_PYPI=nanobind-backend Py_LIMITED_API=${VUREVOZ_LIMITED_API})
  target_compile_options(${target} PRIVATE -fno-stack-protector -ffunction-sections -fdata-sections $<$<CONFIG:Release,MinSizeRel>:-Os>)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${target} PRIVATE vurevoz_warnings)
  target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
endfunction()

# The precompiled header of a native target: the third-party and standard
# headers of src/foundation/precompiled.hpp, then the project headers given,
# those that most of the target's units include and spend their first
# seconds on (the formalism repository, the constructor repositories, whose
# explicit instantiation declarations instantiate every family's tables).
function(vurevoz_precompile_native target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/foundation/precompiled.hpp ${ARGN})
endfunction()
