# Compiles one case of tables.cpp and checks the outcome.
# Usage: cmake -DCXX=compiler -DSOURCE=tables.cpp -DINCLUDE=dir -DCASE=name
#              [-DEXPECT=message] -P expect_compile.cmake
# Without EXPECT the case must compile without a warning; with it, the compile
# must fail and say EXPECT, so that a failure for another reason is no pass.
execute_process(
  COMMAND "${CXX}" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror "-I${INCLUDE}"
          "-DCASE_${CASE}" "${SOURCE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT DEFINED EXPECT OR EXPECT STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CASE}: a good table failed to compile:\n${output}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "${CASE}: compiled, but should fail with \"${EXPECT}\"")
endif()
string(FIND "${output}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${CASE}: failed, but not with \"${EXPECT}\":\n${output}")
endif()
