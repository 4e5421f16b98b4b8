#pragma once
// Minimal stand-in until the popover service is built: start-up only makes sure it exists.

class PopoverService {
public:
    static PopoverService& shared();

private:
    PopoverService() = default;
};
