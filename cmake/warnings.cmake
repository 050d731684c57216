# One place for the warning set, so every target of the project is held to the same bar.
add_library(kelvo_warnings INTERFACE)
target_compile_options(kelvo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor
  -Woverloaded-virtual -Wimplicit-fallthrough)

# CI builds with the warnings as errors, so that a warning cannot land; a local build only
# shows them.
option(KELVO_WERROR "Treat the project's warnings as errors" OFF)
if(KELVO_WERROR)
  target_compile_options(kelvo_warnings INTERFACE -Werror)
endif()

# GCC 12 at -O3 inlines libstdc++'s own string code (a literal put in front of a string, as in
# "x" + std::string) far enough to see a copy whose size it cannot bound, and then warns that
# the copy may overlap itself, which it never does: -Wrestrict fires inside the standard
# library, in code that is fine. Only the Release build (-O3) on GCC 12 goes without that one
# warning; every other build, CI's among them, keeps it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kelvo_warnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
