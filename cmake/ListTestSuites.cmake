# Run by CTest (through tavo_add_test_suites): lists the suites of `program` and
# adds a test per suite. A program that cannot list its tests becomes one
# failing test, so a crash at start is seen rather than silently skipped.
if(NOT EXISTS "${program}")
  add_test(${prefix}.NOT_BUILT "${program}")
  return()
endif()
execute_process(COMMAND "${program}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  add_test(${prefix}.LIST_TESTS "${program}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column: "Suite." or "Prefix/Suite/0.  # TypeParam = ..."
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test(${prefix}.${suite} "${program}" "--gtest_filter=${suite}.*"
      "--gtest_output=xml:${results}/${prefix}.${suite}.xml")
    if(environment)
      set_tests_properties(${prefix}.${suite} PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endif()
endforeach()
