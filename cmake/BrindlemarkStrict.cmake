# bm_strict_build(<target>)
# The lower layers build without a single warning, and with the hardening
# a Debian package gets: a warning fails the build, format strings are
# checked, stack buffers are guarded, and the C library's fortified calls
# check sizes where optimizing lets them (a sanitizer build checks more
# than they do and leaves them out).
function(bm_strict_build target)
  target_compile_options(${target} PRIVATE -Werror -Wformat -Werror=format-security -fstack-protector-strong)
  if(NOT BM_SANITIZE)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
endfunction()
