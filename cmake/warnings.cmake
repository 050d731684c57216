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
