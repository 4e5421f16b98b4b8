#pragma once
// The machine's network configuration as the kernel's routing table shows it.
// Keeps no state; any thread.
#include <QString>

#include "Platform/SystemFiles.h"

class SysConfService {
  public:
    explicit SysConfService(SystemFiles files = SystemFiles()) : files_(std::move(files)) {}

    // The interface of the IPv4 default route with the lowest metric; empty when there is none.
    QString primaryInterfaceName() const;

  private:
    SystemFiles files_;
};
