# SPDX-License-Identifier: MIT
# One place for the warnings and sanitizers of every target.
#
# estatium_set_warnings(target [CONVERSIONS])
# CONVERSIONS: every conversion that may change a value is reported too. The game, its
# back ends and the tests build with it: there a number changes type only where a rule
# converts it (money shown whole, a typed answer taken as a count), and says so. Mixing
# signed and unsigned whole numbers (clang's -Wconversion reports it too) stays allowed.
function(estatium_set_warnings target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "CONVERSIONS" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(arg_CONVERSIONS)
    target_compile_options(${target} PRIVATE -Wconversion -Wfloat-conversion -Wno-sign-conversion)
  endif()
  if(ESTATIUM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(ESTATIUM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
