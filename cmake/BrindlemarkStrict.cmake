# bm_strict_build()
# Every target defined after the call, in the calling folder and below,
# builds with the warnings and the hardening a Debian package gets: format
# strings are checked, stack buffers are guarded, the C library's fortified
# calls check sizes where optimizing lets them (not in a debug build, which
# does not optimize, nor in a sanitizer build, which checks more than they
# do), and the linker makes the relocations read-only once they are resolved
# at start.
#
# Warnings fail the build only with BM_WERROR. The project's own builds
# (run.sh, test.sh, CI) switch it on; a packager's or a user's plain build
# leaves it off, so that a newer compiler's new warning cannot stop it.
option(BM_WERROR "Turn every compiler warning into an error (the project's own builds)" OFF)

macro(bm_strict_build)
  add_compile_options(-Wall -Wextra -Wformat -Werror=format-security -fstack-protector-strong)
  if(BM_WERROR)
    add_compile_options(-Werror)
  endif()
  # GCC 12 at -O3 takes a string literal put before a std::string for an
  # overlapping copy inside the standard library (-Wrestrict), in our code
  # and the tests alike; the other types and compilers keep the check.
  add_compile_options(
    "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>,$<CONFIG:Release>>:-Wno-restrict>")
  if(NOT BM_SANITIZE)
    # A compiler that fortifies by default is told the level once.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endmacro()
