# SPDX-License-Identifier: MIT
# quillimore_shell_test(NAME name SCRIPT file [ARGS arg...] [TIMEOUT s]
#                       [LABELS label...] [ENVIRONMENT NAME=value...])
# registers a shell test, run with bash (TIMEOUT 60 unless given).
#
# A shell test is skipped only where its output opens with the line that
# scripts/lib/needs.sh prints for what it is missing ("SKIP: missing …", from
# cannot_run in scripts/lib/deps.sh, which then exits). Its status plays no part
# in that: a command inside the test that fails with status 77 fails the
# test, as any other failure does, where ctest's SKIP_RETURN_CODE would have
# counted it as skipped. Under QUILLIMORE_NO_SKIP (./scripts/test) nothing
# prints that line: what is missing fails the test, naming it.
#
# An argument it does not know stops the configure, so that a misspelt
# setting cannot go unseen.
function(quillimore_shell_test)
  cmake_parse_arguments(PARSE_ARGV 0 TEST "" "NAME;SCRIPT;TIMEOUT" "ARGS;LABELS;ENVIRONMENT")
  if(TEST_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quillimore_shell_test(${TEST_NAME}): unknown arguments: ${TEST_UNPARSED_ARGUMENTS}")
  endif()
  if(TEST_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "quillimore_shell_test(${TEST_NAME}): no value for ${TEST_KEYWORDS_MISSING_VALUES}")
  endif()
  if(NOT TEST_NAME OR NOT TEST_SCRIPT)
    message(FATAL_ERROR "quillimore_shell_test: NAME and SCRIPT are both needed")
  endif()
  if(NOT IS_ABSOLUTE "${TEST_SCRIPT}")
    set(TEST_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/${TEST_SCRIPT})
  endif()
  if(NOT EXISTS "${TEST_SCRIPT}")
    message(FATAL_ERROR "quillimore_shell_test(${TEST_NAME}): no file ${TEST_SCRIPT}")
  endif()
  if(NOT TEST_TIMEOUT)
    set(TEST_TIMEOUT 60)
  endif()
  add_test(NAME ${TEST_NAME} COMMAND bash ${TEST_SCRIPT} ${TEST_ARGS})
  set_tests_properties(${TEST_NAME} PROPERTIES
    TIMEOUT ${TEST_TIMEOUT}
    SKIP_REGULAR_EXPRESSION "^SKIP: missing ")
  if(TEST_LABELS)
    set_tests_properties(${TEST_NAME} PROPERTIES LABELS "${TEST_LABELS}")
  endif()
  if(TEST_ENVIRONMENT)
    set_tests_properties(${TEST_NAME} PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
  endif()
endfunction()
