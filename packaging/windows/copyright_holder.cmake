# The copyright line of LICENSE, as the Windows program's version
# information and the installer give it: ORVANDEL_COPYRIGHT is the whole
# line, ORVANDEL_PUBLISHER the holder it names.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ORVANDEL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?[-0-9, ]+ " "" ORVANDEL_PUBLISHER "${ORVANDEL_COPYRIGHT}")
if(NOT ORVANDEL_COPYRIGHT OR ORVANDEL_PUBLISHER STREQUAL ORVANDEL_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
