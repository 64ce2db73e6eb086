# Warnings are on for everything we write; third-party headers come in as system headers.
# CI turns them into errors, so a warning cannot land unnoticed; at a desk they stay warnings.
if("$ENV{CI}" STREQUAL "true")
  set(orvello_werror_default ON)
else()
  set(orvello_werror_default OFF)
endif()
option(ORVELLO_WERROR "Treat compiler warnings as errors" ${orvello_werror_default})

function(orvello_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wold-style-cast -Wformat=2 -Woverloaded-virtual)
  if(ORVELLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12's -Wrestrict misfires inside libstdc++'s string code once -O3 inlines it (Release builds of
    # the benches): it stays a warning there rather than failing an optimised CI build on no fault of ours.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()
