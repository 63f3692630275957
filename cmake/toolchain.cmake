# Compiler cache, dependencies and nanobind, shared by the package build and
# the native test build.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_package(Python 3.11 REQUIRED COMPONENTS Interpreter Development.Module
             OPTIONAL_COMPONENTS Development.SABIModule)
execute_process(
  COMMAND ${Python_EXECUTABLE} -m nanobind --cmake_dir
  OUTPUT_STRIP_TRAILING_WHITESPACE OUTPUT_VARIABLE nanobind_ROOT)
find_package(nanobind CONFIG REQUIRED)

find_package(Boost 1.81.0 EXACT REQUIRED CONFIG COMPONENTS json)
find_package(fmt REQUIRED)
find_package(TBB REQUIRED)

# One split-mode extension module served by the shared nanobind_backend
# runtime. No NB_DOMAIN: every module of the package lives in the default
# domain, so a class registered by one is found by the others.
function(vurevoz_add_extension target)
  nanobind_add_module(${target} BACKEND_MODULE nanobind_backend NOMINSIZE ${ARGN})
  target_link_libraries(${target} PRIVATE vurevoz_warnings)
endfunction()
