// Arithmetic typed into the search field, evaluated and shown as the result row shows it.
#include "Util/Calculator/Calculator.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto result = evaluateCalculation(fuzzText(data, size))) (void)decimalText(*result, 9);
    return 0;
}
