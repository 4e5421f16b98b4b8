#pragma once
// Whether these tests run under AddressSanitizer, which holds freed memory in quarantine and
// slows every allocation several times: memory peaks and time figures say nothing there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
