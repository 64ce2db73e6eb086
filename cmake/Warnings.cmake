# Warnings are on for everything we write; third-party headers come in as system headers.
function(orvello_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wold-style-cast -Wformat=2)
endfunction()
