# Writes a resource script fragment that embeds an icon file as RT_ICON
# images with chosen numbers and RT_GROUP_ICON directories that list them.
# windres's ICON statement numbers the images itself, but the program
# icon's images have fixed numbers (30001 on): so the images and the
# directory are written as raw resource data here, in 16-bit words (every
# part of an icon file is of even length).
#
#   velmora_icon_resources(ICON file.ico OUTPUT out.rc FIRST_IMAGE 30001
#                          GROUPS 1 100 LANGUAGE "0, 0")

function(velmora_hex_byte hex position out)
  string(SUBSTRING "${hex}" ${position} 2 byte)
  math(EXPR value "0x${byte}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

function(velmora_hex_number hex position bytes out)
  set(value 0)
  set(shift 0)
  math(EXPR last "${bytes} - 1")
  foreach(i RANGE 0 ${last})
    math(EXPR at "(${position} + ${i}) * 2")
    velmora_hex_byte("${hex}" ${at} byte)
    math(EXPR value "${value} + (${byte} << ${shift})")
    math(EXPR shift "${shift} + 8")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# The words of bytes [position, position + length) of hex, as rc data,
# twelve to a line. Regular expressions over the whole range: a loop over
# its words took some seconds for a large icon at every configure.
function(velmora_hex_words hex position length out)
  math(EXPR from "${position} * 2")
  math(EXPR count "${length} * 2")
  string(SUBSTRING "${hex}" ${from} ${count} bytes)
  string(REGEX REPLACE "(..)(..)" "0x\\2\\1, " text "${bytes}")
  # CMake's expressions know no counted repetition: eleven words spelt out.
  string(REPEAT "0x[0-9a-f]+, " 11 eleven)
  string(REGEX REPLACE "(${eleven}0x[0-9a-f]+), " "\\1,\n  " text "${text}")
  string(REGEX REPLACE ",[ \n]+$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(velmora_icon_resources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "ICON;OUTPUT;FIRST_IMAGE;LANGUAGE" "GROUPS")
  file(READ "${arg_ICON}" hex HEX)
  velmora_hex_number("${hex}" 2 2 type)
  velmora_hex_number("${hex}" 4 2 count)
  if(NOT type EQUAL 1 OR count LESS 1)
    message(FATAL_ERROR "${arg_ICON} is not an icon file")
  endif()
  get_filename_component(name "${arg_ICON}" NAME)
  set(text "/* Written by icon_resources.cmake from ${name}. */\nLANGUAGE ${arg_LANGUAGE}\n")
  set(group "0x0000, 0x0001, ")
  math(EXPR hexCount "${count} & 0xffff")
  string(APPEND group "${hexCount}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last})
    math(EXPR entry "6 + 16 * ${i}")
    math(EXPR sizeAt "${entry} + 8")
    math(EXPR offsetAt "${entry} + 12")
    velmora_hex_number("${hex}" ${sizeAt} 4 size)
    velmora_hex_number("${hex}" ${offsetAt} 4 offset)
    math(EXPR odd "${size} % 2")
    if(odd)
      message(FATAL_ERROR "${arg_ICON}: image ${i} has an odd length")
    endif()
    math(EXPR id "${arg_FIRST_IMAGE} + ${i}")
    velmora_hex_words("${hex}" ${offset} ${size} words)
    string(APPEND text "${id} 3 /* RT_ICON */\nBEGIN\n  ${words}\nEND\n")
    # The directory entry: the file's first 12 bytes, then the image's number.
    velmora_hex_words("${hex}" ${entry} 12 head)
    string(APPEND group ",\n  ${head}, ${id}")
  endforeach()
  foreach(number IN LISTS arg_GROUPS)
    string(APPEND text "${number} 14 /* RT_GROUP_ICON */\nBEGIN\n  ${group}\nEND\n")
  endforeach()
  file(CONFIGURE OUTPUT "${arg_OUTPUT}" CONTENT "${text}" @ONLY)
endfunction()
