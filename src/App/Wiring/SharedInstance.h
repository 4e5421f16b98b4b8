#pragma once
// The application's one instance of a service, as a function: the wiring hands it
// on where a collaborator must be reached when first used rather than when the
// service using it is made (a cycle, or a service that needs the logger first).
template <typename Service>
Service& sharedInstance() {
    return Service::shared();
}
