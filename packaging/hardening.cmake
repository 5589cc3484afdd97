# The hardening Debian builds its packages with, from dpkg-buildflags (every feature on): stack
# protection, fortified calls, format checks, read-only relocations bound at start. The optimisation
# and debugging flags it also gives are left out: the build type says those. Only optimised builds
# take them (fortified calls need the optimiser); without dpkg-dev nothing changes.
find_program(ZINTARO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZINTARO_DPKG_BUILDFLAGS OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

function(zintaro_debian_flags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${ZINTARO_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

zintaro_debian_flags(CPPFLAGS cpp_flags)
zintaro_debian_flags(CXXFLAGS cxx_flags)
zintaro_debian_flags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} ${cxx_flags})
add_link_options(${ld_flags})
set(ZINTARO_HARDENED ON)
message(STATUS "Hardening from dpkg-buildflags: ${cpp_flags} ${cxx_flags} ${ld_flags}")
