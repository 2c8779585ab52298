#pragma once
// The staged start-up contract of the rig's services: Core asks each service in turn to start and
// waits for it, at most MaxTimeForInit seconds of unscaled time, before it moves on.

class ICoreSingleton {
public:
    virtual ~ICoreSingleton() = default;
    // Start initialising.
    virtual void Init() = 0;
    // Initialisation has started and has not finished.
    virtual bool IsInInitialize() = 0;
    // Initialisation has finished.
    virtual bool IsInitialized() = 0;
    // How long the start-up waits for this service at most, in seconds.
    virtual float MaxTimeForInit() = 0;
};
