# The hardening Debian builds its packages with: checked string and memory calls, a
# stack protector, and the program's relocations made read-only at start. Only for the
# optimized builds (the checked calls need optimization) and not under the sanitizers.
# Not for WebAssembly either: its C library has no stack guard to check against, and the
# linker flags are ELF's.
if(NOT ESTATIUM_SANITIZE AND NOT EMSCRIPTEN AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
