/*
 * Hands each text to evaluateCalculation() and publishes what it returns through one shared
 * instance.
 */
#include "Service/CalculateService.h"

#include "Util/Calculator/Calculator.h"

CalculateService& CalculateService::shared() {
    static auto* service = new CalculateService;
    return *service;
}

void CalculateService::calc(QStringView text) { result.accept(evaluateCalculation(text)); }
