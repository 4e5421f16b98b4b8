# Whether the application under test is built with AddressSanitizer, where time and memory
# figures say nothing of it. ldd's whole output is read first: under pipefail, a `grep -q` that
# stops at the first match could leave ldd's broken pipe as the answer.
built_with_asan() { [[ $(ldd "$TAVO_BIN") == *libasan* ]]; }
