# The content tools (layoutc, contentgen, wordsetc) run on the build machine while the assets are built.
# A build for this machine runs its own and exports them to OrvelloHostTools.cmake in its build folder; a
# cross build (arm64, a phone's) cannot run what it builds, so it imports that file, which ORVELLO_HOST_TOOLS
# names, and runs the host's tools as host::layoutc, host::contentgen and host::wordsetc. The assets come
# out byte for byte the same either way (tests/cross holds the arm64 tools to that). Two programs go with
# them, for a cross build's tests to compare pictures with the host's: orvello-shot and raster_sample.
set(orvello_host_tool_names layoutc contentgen wordsetc orvello-shot raster_sample)
# A build of the app alone (ORVELLO_APP_ONLY: a browser's, a phone's) builds no assets and needs no tools.
if(CMAKE_CROSSCOMPILING AND NOT ORVELLO_APP_ONLY)
  set(ORVELLO_HOST_TOOLS "" CACHE FILEPATH
      "OrvelloHostTools.cmake of a build for this machine, whose content tools build this build's assets")
  if(NOT EXISTS "${ORVELLO_HOST_TOOLS}")
    message(FATAL_ERROR "A cross build runs the content tools of a build for this machine: build "
                        "${orvello_host_tool_names} there and pass "
                        "-DORVELLO_HOST_TOOLS=<that build>/OrvelloHostTools.cmake")
  endif()
  include("${ORVELLO_HOST_TOOLS}")
endif()

# orvello_host_tool(<var> <name>): sets <var> to the target of the tool <name> that runs at build time.
function(orvello_host_tool var name)
  if(CMAKE_CROSSCOMPILING)
    set(${var} host::${name} PARENT_SCOPE)
  else()
    set(${var} ${name} PARENT_SCOPE)
  endif()
endfunction()

# Once the programs are defined: a build for this machine exports them for the cross builds.
# raster_sample is a test program: a build without the tests (ORVELLO_TESTS=OFF) exports the others.
function(orvello_export_host_tools)
  if(NOT CMAKE_CROSSCOMPILING)
    set(targets "")
    foreach(name IN LISTS orvello_host_tool_names)
      if(TARGET ${name})
        list(APPEND targets ${name})
      endif()
    endforeach()
    export(TARGETS ${targets} NAMESPACE host:: FILE "${CMAKE_BINARY_DIR}/OrvelloHostTools.cmake")
  endif()
endfunction()
