# SPDX-License-Identifier: MIT
# The hardening a distribution builds with, on by default for every native build: stack
# protector, fortified libc calls, stack-clash protection, control-flow protection, PIE
# and full RELRO with immediate binding. Each flag is added only where the compiler or
# linker takes it; flags a packager already passes (dpkg-buildflags) are left as given.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

option(VERTAMO_HARDEN "Build with the usual hardening flags" ON)

function(vertamo_harden)
  if(NOT VERTAMO_HARDEN OR EMSCRIPTEN)
    return()
  endif()
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)

  foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "VERTAMO_HAS${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      add_compile_options(${flag})
    endif()
  endforeach()

  # Fortified calls need the optimiser and clash with the sanitizers' own interceptors.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  if(NOT VERTAMO_SANITIZE AND type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$"
     AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" VERTAMO_HAS_BINDNOW)
  if(VERTAMO_HAS_BINDNOW)
    add_link_options("LINKER:-z,relro,-z,now")
  endif()
endfunction()
