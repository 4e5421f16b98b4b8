#pragma once
// The calculator behind the mini window's search field: every text typed is
// evaluated and the outcome published on `result` before calc() returns.
#include <QStringView>
#include <optional>

#include "Util/Calculator/Decimal.h"
#include "Util/Rx/Relay.h"

class CalculateService {
  public:
    static CalculateService& shared();

    // Publishes exactly one value: none when the text is not a calculation.
    void calc(QStringView text);

    rx::Relay<std::optional<Decimal>> result{std::nullopt};

  private:
    CalculateService() = default;
};
